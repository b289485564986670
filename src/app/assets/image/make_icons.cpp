// quillane_icons FOLDER SIZE...: writes the game's icon at each size as
// FOLDER/hicolor/SIZExSIZE/apps/quillane.png, the layout of an icon theme, for the install.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "image_assets.h"

// Exits with 2 for bad arguments, 1 if some icon could not be written and 0 otherwise. A bad size
// ends the run at once, with icons for earlier sizes already written; a failed write is only
// counted and the remaining sizes are still tried.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  int failed = 0;
  for (int i = 2; i < argc; ++i) {
    int size = 0;
    // from_chars stops at the first character that does not fit, so "48px" parses as 48 and is
    // rejected because *r.ptr is 'p'.
    const auto r = std::from_chars(argv[i], argv[i] + std::strlen(argv[i]), size);
    if (r.ec != std::errc() || *r.ptr != 0 || size < 16 || size > 1024) {
      std::fprintf(stderr, "%s: expected a size from 16 to 1024, got %s\n", argv[0], argv[i]);
      return 2;
    }
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / dim / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !quillane::write_png(quillane::make_app_icon(size), folder / "quillane.png")) {
      std::fprintf(stderr, "%s: cannot write the %s icon in %s\n", argv[0], dim.c_str(),
                   folder.string().c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
