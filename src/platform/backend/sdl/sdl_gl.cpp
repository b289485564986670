#include "platform/backend/sdl/sdl_gl.h"

#include <cstdio>

#include "platform/render/gl.h"

namespace qe {

namespace {

struct ContextKind {
  int profile, major, minor;
  bool gles;
};

// Phones and the browser speak OpenGL ES; desktops take core 3.3 first and ES 3.0 as a fallback (some
// embedded Linux drivers).
#if defined(__ANDROID__) || defined(QE_GLES)
constexpr ContextKind kKinds[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
#else
constexpr ContextKind kKinds[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                  {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
#endif

bool try_open(const SdlGlRequest& r, const ContextKind& k, int samples, SdlGlWindow& out) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, k.profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, k.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, k.minor);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
  SDL_Window* w = SDL_CreateWindow(r.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, r.width,
                                   r.height, SDL_WINDOW_OPENGL | r.window_flags);
  if (!w) return false;
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    SDL_DestroyWindow(w);
    return false;
  }
  out = {w, c, k.gles};
  return true;
}

}  // namespace

bool open_sdl_gl_window(const SdlGlRequest& r, SdlGlWindow& out, const char* who) {
  bool opened = false;
  for (const ContextKind& k : kKinds) {
    if (r.msaa_samples > 0 && try_open(r, k, r.msaa_samples, out)) {
      opened = true;
      break;
    }
    if (try_open(r, k, 0, out)) {
      opened = true;
      break;
    }
  }
  if (!opened) {
    std::fprintf(stderr, "%s: no OpenGL 3.3 or OpenGL ES 3.0 context: %s\n", who, SDL_GetError());
    return false;
  }
  if (SDL_GL_MakeCurrent(out.window, out.context) != 0 ||
      !gl::load([](const char* name) { return SDL_GL_GetProcAddress(name); })) {
    std::fprintf(stderr, "%s: the GL context cannot be used: %s\n", who, SDL_GetError());
    close_sdl_gl_window(out);
    return false;
  }
  // Vsync: adaptive first where offered, then plain; a driver that refuses both just runs unsynchronised.
  if (r.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)
      std::fprintf(stderr, "%s: vsync is not available here; frames are paced by the frame timer\n", who);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return true;
}

void close_sdl_gl_window(SdlGlWindow& w) {
  if (w.context) SDL_GL_DeleteContext(w.context);
  if (w.window) SDL_DestroyWindow(w.window);
  w = {};
}

}  // namespace qe
