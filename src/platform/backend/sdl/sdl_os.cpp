#include "platform/backend/sdl/sdl_os.h"

#include <SDL.h>

#include <cstdio>

namespace qe {

void SdlOs::set_screen_sleep_timeout(int seconds) {
  Os::set_screen_sleep_timeout(seconds);
  // Desktops and phones offer only "never sleep" or the system's own timeout.
  if (seconds == -1)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SdlOs::open_url(const std::string& url) {
  Os::open_url(url);
  if (SDL_OpenURL(url.c_str()) != 0)
    std::fprintf(stderr, "os: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

void SdlOs::set_clipboard(const std::string& text) {
  Os::set_clipboard(text);
  if (SDL_SetClipboardText(text.c_str()) != 0)
    std::fprintf(stderr, "os: clipboard not set: %s\n", SDL_GetError());
}

std::string SdlOs::clipboard() const {
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  SDL_free(t);
  return out.empty() ? Os::clipboard() : out;
}

void SdlOs::quit() {
  Os::quit();
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace qe
