// Writes every game sound as a WAV file into a folder, to listen to or to measure:
//   quillane_dump_sounds OUT_DIR

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "sound_assets.h"

// Makes the clips one by one from their names and writes each before making the next. A failed
// write is counted and skipped, so the other sounds still come out, and the printed table lists
// just the files written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  // A folder that already exists is no error here, so a second run can use the same one.
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "cannot create folder %s: %s\n", dir.string().c_str(), error.message().c_str());
    return 1;
  }
  int failed = 0;
  for (const std::string& name : quillane::sound_clip_names()) {
    const quillane::PcmClip clip = quillane::make_sound_clip(name);
    const auto file = dir / (name + ".wav");
    if (!quillane::write_wav(clip, file)) {
      ++failed;
      continue;
    }
    // The cast keeps the fraction: 11025 samples at 22050 Hz print as 0.500.
    std::printf("%-12s %7.3f s%s  %s\n", name.c_str(),
                static_cast<double>(clip.samples.size()) / clip.sample_rate, clip.loops ? " loop" : "     ",
                file.string().c_str());
  }
  // The count is folded to 1 because POSIX keeps only the low eight bits of an exit status: 256
  // failures would read as success.
  return failed ? 1 : 0;
}
