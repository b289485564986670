#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/backend/backend.h"

namespace qe {

bool display_available() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(var);
    if (v && *v) return true;
  }
#if !defined(__linux__) || defined(__ANDROID__)
  return true;  // desktops other than Linux and phones always have a screen
#else
  // A Linux console may still drive a screen directly (KMS): ask SDL, but not its windowless drivers.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && std::strcmp(d, "offscreen") != 0 && std::strcmp(d, "dummy") != 0;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* d = SDL_GetCurrentVideoDriver();
  const bool real = d && std::strcmp(d, "offscreen") != 0 && std::strcmp(d, "dummy") != 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
#endif
}

}  // namespace qe
