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

bool try_open(const SdlGlRequest& r, Uint32 flags, const ContextKind& k, int samples, SdlGlWindow& out) {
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
                                   r.height, SDL_WINDOW_OPENGL | flags);
  if (!w) return false;
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    SDL_DestroyWindow(w);
    return false;
  }
  out = {w, c, k.gles};
  return true;
}

// The first kind of context that opens, with the samples asked for or else none; the GL table loaded.
bool open_first(const SdlGlRequest& r, Uint32 flags, int samples, SdlGlWindow& out, const char* who) {
  bool opened = false;
  for (const ContextKind& k : kKinds) {
    if (samples > 0 && try_open(r, flags, k, samples, out)) {
      opened = true;
      break;
    }
    if (try_open(r, flags, k, 0, out)) {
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
  return true;
}

}  // namespace

bool open_sdl_gl_window(const SdlGlRequest& r, SdlGlWindow& out, const char* who) {
  // Drawn on the CPU, four samples a pixel cost the frame more than twice its time: smooth edges are not
  // worth a frame rate the game cannot keep. The multisampled window stays hidden until that is known, so a
  // second one does not flash up.
  const bool hidden = (r.window_flags & SDL_WINDOW_HIDDEN) != 0;
  if (!open_first(r, r.window_flags | SDL_WINDOW_HIDDEN, r.msaa_samples, out, who)) return false;
  if (r.msaa_samples > 0 && gl::software_rasteriser()) {
    close_sdl_gl_window(out);
    if (!open_first(r, r.window_flags | SDL_WINDOW_HIDDEN, 0, out, who)) return false;
  }
  if (!hidden) SDL_ShowWindow(out.window);
  // With vsync the window backend chooses the swap interval for the display it finds (see its frame pacer).
  if (!r.vsync) SDL_GL_SetSwapInterval(0);
  return true;
}

void close_sdl_gl_window(SdlGlWindow& w) {
  if (w.context) SDL_GL_DeleteContext(w.context);
  if (w.window) SDL_DestroyWindow(w.window);
  w = {};
}

}  // namespace qe
