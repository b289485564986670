#include <cstdio>
#include <fstream>

#include "sound_assets.h"

namespace quillane {

namespace {

// WAV is little-endian whatever the machine is, so every field is written byte by byte.
void put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

bool write_wav(const PcmClip& clip, const std::filesystem::path& file) {
  if (clip.sample_rate <= 0) {
    std::fprintf(stderr, "quillane: sound clip \"%s\" has no sample rate; not writing %s\n",
                 clip.name.c_str(), file.string().c_str());
    return false;
  }
  const auto data_bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::string bytes;
  bytes.reserve(44 + data_bytes);
  bytes += "RIFF";
  put(bytes, 36 + data_bytes, 4);
  bytes += "WAVEfmt ";
  put(bytes, 16, 4);  // size of the format block that follows
  put(bytes, 1, 2);   // integer PCM
  put(bytes, 1, 2);   // mono
  put(bytes, static_cast<uint32_t>(clip.sample_rate), 4);
  put(bytes, static_cast<uint32_t>(clip.sample_rate) * 2, 4);  // bytes per second
  put(bytes, 2, 2);                                            // bytes per sample frame
  put(bytes, 16, 2);                                           // bits per sample
  bytes += "data";
  put(bytes, data_bytes, 4);
  for (int16_t s : clip.samples) put(bytes, static_cast<uint16_t>(s), 2);

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "quillane: cannot write sound file %s\n", file.string().c_str());
    return false;
  }
  return true;
}

}  // namespace quillane
