/*
 * Opens a desktop OpenGL 3.3 core context through EGL with no window, and takes it down again.
 * open() goes from display to configuration to context, makes the context current, loads the GL
 * functions, and draws into a pbuffer if it got one or else into its own framebuffer object. The
 * handles it stores as it goes are what close() reads to undo a partial or a complete open, so a
 * failing step after the display is stored calls close() and returns false.
 */
#include "platform/backend/headless/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "platform/render/gl.h"

namespace qe {

namespace {

void* get_proc(const char* name) {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// Returns a display that is already initialised, or EGL_NO_DISPLAY. The surfaceless platform is
// tried first because it needs no window system; if its entry point is absent or it does not
// initialise, the default display gets a try.
EGLDisplay open_display() {
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (get_platform_display) {
    EGLDisplay d = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

EglContext::~EglContext() {
  close();
}

bool EglContext::open(int width, int height, int samples) {
  EGLDisplay d = open_display();
  if (d == EGL_NO_DISPLAY) {
    std::fprintf(stderr, "headless: EGL has no display to render on (error 0x%x)\n", unsigned(eglGetError()));
    return false;
  }
  // Stored before the next step can fail, since close() terminates EGL only when display_ is set.
  display_ = d;
  // EGL creates contexts for the currently bound API, which is OpenGL ES unless changed, so this
  // must come before eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    std::fprintf(stderr, "headless: EGL offers no desktop OpenGL\n");
    close();
    return false;
  }
  // Sizes and sample counts are minimums. With samples = 4 this asks for one sample buffer of at
  // least 4 samples; with 0 it accepts a configuration without multisampling.
  const EGLint want_pbuffer[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 24,
                                 EGL_SAMPLE_BUFFERS,
                                 samples > 0 ? 1 : 0,
                                 EGL_SAMPLES,
                                 samples > 0 ? samples : 0,
                                 EGL_NONE};
  const EGLint want_any[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint n = 0;
  bool pbuffer = eglChooseConfig(d, want_pbuffer, &config, 1, &n) && n > 0;
  // The second, looser request runs only when the first finds nothing. No pbuffer is made then,
  // and the framebuffer object below is single-sampled whatever samples says.
  if (!pbuffer && !(eglChooseConfig(d, want_any, &config, 1, &n) && n > 0)) {
    std::fprintf(stderr, "headless: EGL has no OpenGL configuration\n");
    close();
    return false;
  }
  const EGLint ctx_attribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                3,
                                EGL_CONTEXT_MINOR_VERSION,
                                3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                EGL_NONE};
  context_ = eglCreateContext(d, config, EGL_NO_CONTEXT, ctx_attribs);
  if (!context_) {
    std::fprintf(stderr, "headless: EGL cannot make an OpenGL 3.3 core context (error 0x%x)\n",
                 unsigned(eglGetError()));
    close();
    return false;
  }
  if (pbuffer) {
    const EGLint surf_attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    // A failure here is not fatal: surface_ stays null, the context is made current without a
    // surface, and the framebuffer object takes over.
    surface_ = eglCreatePbufferSurface(d, config, surf_attribs);
  }
  EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  // The order matters: GL functions are loaded only once the context is current.
  if (!eglMakeCurrent(d, s, s, static_cast<EGLContext>(context_)) || !gl::load(get_proc)) {
    std::fprintf(stderr, "headless: the EGL context cannot be used (error 0x%x)\n", unsigned(eglGetError()));
    close();
    return false;
  }
  if (!surface_) {
    // Surfaceless: a framebuffer object stands in for the window.
    GLuint ids[2];
    gl::GenFramebuffers(1, &fbo_);
    gl::GenRenderbuffers(2, ids);
    color_rb_ = ids[0];
    depth_rb_ = ids[1];
    gl::BindRenderbuffer(GL_RENDERBUFFER, color_rb_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    // Stays bound on success, so later drawing lands in it without another bind.
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      std::fprintf(stderr, "headless: the offscreen framebuffer is incomplete\n");
      close();
      return false;
    }
  }
  return true;
}

// May be called repeatedly or after a failed open: the handles are cleared at the end, so a second
// call finds nothing to release.
void EglContext::close() {
  // GL objects go first, while their context still exists; the loaded() check avoids calling GL
  // functions that were never loaded.
  if (fbo_ && gl::loaded()) {
    gl::DeleteFramebuffers(1, &fbo_);
    GLuint ids[2] = {color_rb_, depth_rb_};
    gl::DeleteRenderbuffers(2, ids);
  }
  fbo_ = color_rb_ = depth_rb_ = 0;
  if (display_) {
    EGLDisplay d = static_cast<EGLDisplay>(display_);
    // A context that is still current is not really destroyed until it is released, so it is
    // released first.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(d, static_cast<EGLContext>(context_));
    if (surface_) eglDestroySurface(d, static_cast<EGLSurface>(surface_));
    eglTerminate(d);
  }
  display_ = surface_ = context_ = nullptr;
}

}  // namespace qe
