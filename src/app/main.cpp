// Quillane: steer a rolling ball down an endless road.
#include <cstdio>
#include <memory>

#include "app/app.h"
#include "platform/backend/backend.h"

int main(int argc, char** argv) {
  quillane::CommandLine line = quillane::parse_command_line(argc, argv);
  using Outcome = quillane::CommandLine::Outcome;
  if (line.outcome == Outcome::print) {
    std::fputs(line.text.c_str(), stdout);
    if (line.text.empty() || line.text.back() != '\n') std::fputc('\n', stdout);
    return 0;
  }
  if (line.outcome == Outcome::bad) {
    std::fprintf(stderr, "quillane: %s\n", line.text.c_str());
    return 2;
  }
  if (line.options.can_open_window) return qe::display_available() ? 0 : 1;
  // On the heap: in the browser run() hands the frames to the page and this stack is gone while the game
  // runs.
  auto app = std::make_unique<quillane::App>(line.options);
  std::string error;
  if (!app->init(error)) {
    std::fprintf(stderr, "quillane: %s\n", error.c_str());
    return 1;
  }
  return app->run();
}
