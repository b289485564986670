#pragma once
// Opens an SDL window with a GL context current on it and the renderer's GL table loaded. Shared by the
// window backend and the headless one (which uses SDL's offscreen video driver).
#include <SDL.h>

#include <string>

namespace qe {

struct SdlGlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool gles = false;
};

struct SdlGlRequest {
  std::string title;
  int width = 0, height = 0;
  Uint32 window_flags = 0;  // added to SDL_WINDOW_OPENGL
  int msaa_samples = 0;
  bool vsync = true;  // false: the swap interval is set to 0; true: left to the caller
};

// False (and the reason on stderr, prefixed by `who`) when no window or context could be made; on success the
// context is current and gl::load() has run.
bool open_sdl_gl_window(const SdlGlRequest& r, SdlGlWindow& out, const char* who);
void close_sdl_gl_window(SdlGlWindow& w);

}  // namespace qe
