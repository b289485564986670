// The floor for the start-up measurement: a program that only opens the game's window (or, with --headless,
// the offscreen surface), clears it and shows one frame. `farm-bench` times it beside the game's own start to
// its first frame:  quillane --frames 1 [--headless --render]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/render/gl.h"

int main(int argc, char** argv) {
  const bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
  auto backend = headless ? qe::make_headless_backend(true) : qe::make_sdl_backend();
  qe::BackendConfig config;
  if (!backend->init(config)) {
    std::fprintf(stderr, "startup_floor: cannot open the window\n");
    return 1;
  }
  backend->present();
  // As the game notes it: the moment the frame is shown, on the clock the launching script reads.
  if (std::getenv("QUILLANE_TIMING"))
    std::fprintf(stderr, "start-up: first frame shown at %lld ns\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count()));
  return 0;
}
