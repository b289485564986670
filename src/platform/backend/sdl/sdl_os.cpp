#include "platform/backend/sdl/sdl_os.h"

#include <SDL.h>

#include <cstdio>

#include "platform/os/url.h"

namespace qe {

void SdlOs::set_screen_sleep_timeout(int seconds) {
  Os::set_screen_sleep_timeout(seconds);
  // Desktops and phones offer only "never sleep" or the system's own timeout.
  if (seconds == -1)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SdlOs::system_open_url(const std::string& url) {
#ifdef __ANDROID__
  hand_over(url);
#else
  // A desktop has no store app: its store links open the store's web page.
  hand_over(store_web_host().empty() ? url : url::market_as_web(url, store_web_host()));
#endif
}

void SdlOs::system_share(const ShareRequest& r) {
  // The phone's share sheet goes through the Java bridge (docs/android.md); a desktop drafts a mail.
  hand_over(url::mailto(r.subject, r.text));
  set_clipboard(r.text);
  note("The challenge is on your clipboard too");
}

// SDL_OpenURL starts the system's opener with the link as its one argument: no shell reads it.
void SdlOs::hand_over(const std::string& url) {
  if (!url::is_openable(url)) {
    write_log("os: not a link the game may open: " + url);
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) write_log("os: cannot open " + url + ": " + SDL_GetError());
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
