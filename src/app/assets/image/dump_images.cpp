// quillane_dump_images FOLDER: writes every generated image as FOLDER/<name>.png, for looking at
// the art outside the game.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "image_assets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  // An existing folder leaves ec clear, so the tool can run again into the same one.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create folder %s: %s\n", folder.string().c_str(), ec.message().c_str());
    return 1;
  }
  // Failed writes are counted rather than ending the loop, so one bad image does not hold back the
  // rest, yet the exit status still turns to 1.
  int failed = 0;
  for (const std::string& name : quillane::image_names())
    if (!quillane::write_png(quillane::make_image(name), folder / (name + ".png"))) ++failed;
  std::printf("wrote %zu images to %s\n", quillane::image_names().size() - size_t(failed),
              folder.string().c_str());
  return failed == 0 ? 0 : 1;
}
