#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/headless/egl_context.h"
#include "platform/backend/sdl/sdl_gl.h"
#include "platform/input/input.h"
#include "platform/os/os.h"
#include "platform/render/gl.h"

namespace qe {

namespace {

// QUILLANE_HEADLESS_GL=egl skips SDL and opens the EGL context directly (to exercise the fallback);
// QUILLANE_HEADLESS_GL=sdl allows only SDL's offscreen driver.
std::string forced_path() {
  const char* v = std::getenv("QUILLANE_HEADLESS_GL");
  return v ? v : "";
}

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(bool offscreen) : offscreen_(offscreen) {}
  ~HeadlessBackend() override {
    close_sdl_gl_window(sdl_);
    egl_.close();
    if (sdl_up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool init(const BackendConfig& c) override {
    size_ = {c.width, c.height};
    start_ = std::chrono::steady_clock::now();
    if (!offscreen_ || !c.want_gl) return true;
    const std::string path = forced_path();
    if (path != "egl" && open_sdl_offscreen(c)) return true;
    if (path != "sdl" && egl_.open(c.width, c.height, c.offscreen_msaa)) return true;
    std::fprintf(stderr, "headless: no offscreen GL context could be made; nothing will be drawn\n");
    return false;
  }

  bool poll(Input& input) override {
    input.set_screen_size(size_.x, size_.y);
    return true;
  }
  // An offscreen surface has no display to wait for, so nothing holds the frames back: unchecked, a headless
  // rendered run queues frame after frame in the driver (gigabytes within a minute on a software
  // rasteriser). Each present waits until its frame is drawn, as a window's swap does.
  void present() override {
    if (sdl_.window) SDL_GL_SwapWindow(sdl_.window);
    if (has_gl()) gl::Finish();
  }
  bool has_gl() const override { return sdl_.context != nullptr || egl_.is_open(); }
  glm::ivec2 drawable_size() const override { return size_; }
  double wall_seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  std::unique_ptr<Os> make_os() override { return std::make_unique<Os>(); }

 private:
  bool open_sdl_offscreen(const BackendConfig& c) {
    // SDL's offscreen driver renders through EGL with no X server or compositor.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "headless: SDL's offscreen video driver does not start: %s\n", SDL_GetError());
      return false;
    }
    sdl_up_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") != 0) {
      std::fprintf(stderr, "headless: SDL started the '%s' video driver instead of 'offscreen'\n",
                   driver ? driver : "?");
    } else {
      SdlGlRequest r{c.title, c.width, c.height, SDL_WINDOW_HIDDEN, c.offscreen_msaa, false};
      if (open_sdl_gl_window(r, sdl_, "headless")) return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl_up_ = false;
    return false;
  }

  bool offscreen_;
  bool sdl_up_ = false;
  glm::ivec2 size_{540, 960};
  SdlGlWindow sdl_;
  EglContext egl_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(bool render_offscreen) {
  return std::make_unique<HeadlessBackend>(render_offscreen);
}

}  // namespace qe
