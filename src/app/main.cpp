// Quillane: steer a rolling ball down an endless road.
#include <cstdio>

#include "app/app.h"
#include "platform/backend/backend.h"

int main(int argc, char** argv) {
  std::string error;
  bool help = false;
  auto options = quillane::parse_options(argc, argv, error, help);
  if (!options) {
    std::fprintf(help ? stdout : stderr, "%s%s\n", help ? "" : "quillane: ", error.c_str());
    return help ? 0 : 2;
  }
  if (options->can_open_window) return qe::display_available() ? 0 : 1;
  quillane::App app(*options);
  if (!app.init(error)) {
    std::fprintf(stderr, "quillane: %s\n", error.c_str());
    return 1;
  }
  return app.run();
}
