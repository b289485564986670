#include "platform/backend/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/backend/sdl/sdl_os.h"

namespace qe {

namespace {
// The game's frame rate: the speed ramp and the floating decorations count frames.
constexpr int kFrameRate = 60;
}  // namespace

SdlBackend::SdlBackend()
    : pacer_{kFrameRate, [this] { return wall_seconds(); },
             [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }} {}

SdlBackend::~SdlBackend() {
  close_sdl_gl_window(gl_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_up_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::init(const BackendConfig& c) {
  SdlEvents::set_hints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "window: SDL cannot start its video: %s\n", SDL_GetError());
    return false;
  }
  sdl_up_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (c.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (c.want_gl) {
    SdlGlRequest r{c.title, c.width, c.height, flags, c.msaa_samples, c.vsync && paced_};
    if (!open_sdl_gl_window(r, gl_, "window")) return false;
    if (paced_) start_pacing(c.vsync);
  } else {
    window_ = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width,
                               c.height, flags);
    if (!window_) {
      std::fprintf(stderr, "window: cannot open a window: %s\n", SDL_GetError());
      return false;
    }
  }
  set_icon(c);
  start_ = SDL_GetPerformanceCounter();
  return true;
}

bool SdlBackend::poll(Input& in) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!events_.handle(e, win(), in)) open = false;
  const glm::ivec2 d = drawable_size();
  in.set_screen_size(d.x, d.y);
  return open;
}

void SdlBackend::present() {
  if (!gl_.window) return;
  SDL_GL_SwapWindow(gl_.window);
  if (paced_) pacer_.presented();
}

glm::ivec2 SdlBackend::drawable_size() const {
  glm::ivec2 d(0);
  if (gl_.window)
    SDL_GL_GetDrawableSize(gl_.window, &d.x, &d.y);
  else if (window_)
    SDL_GetWindowSize(window_, &d.x, &d.y);
  return d;
}

double SdlBackend::wall_seconds() const {
  return double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
}

std::unique_ptr<Os> SdlBackend::make_os() {
  return std::make_unique<SdlOs>();
}

// Vsync where the display runs at a multiple of the frame rate (every second blank at 120 Hz), or where it
// does not say its rate (the pacer then watches whether presents really wait); off a multiple (144 Hz)
// vsync only stops tearing and the limiter holds the rate, as it does where vsync cannot be had.
void SdlBackend::start_pacing(bool vsync) {
  bool blocking = false;
  if (vsync) {
    SDL_DisplayMode mode{};
    const int hz = SDL_GetWindowDisplayMode(gl_.window, &mode) == 0 ? mode.refresh_rate : 0;
    const int multiple = std::max(1, int(std::lround(double(hz) / kFrameRate)));
    if (hz == 0 || std::abs(hz - multiple * kFrameRate) <= multiple) {
      blocking = (multiple == 1 && SDL_GL_SetSwapInterval(-1) == 0) || SDL_GL_SetSwapInterval(multiple) == 0;
      if (!blocking) {
        SDL_GL_SetSwapInterval(0);
        std::fprintf(stderr,
                     "window: vsync is not available here; a frame limiter keeps %d frames a second\n",
                     kFrameRate);
      }
    } else {
      SDL_GL_SetSwapInterval(1);
    }
  }
  pacer_.expect_vsync(blocking);
}

void SdlBackend::set_icon(const BackendConfig& c) {
  const int n = c.icon_size;
  if (n <= 0 || c.icon_rgba.size() != size_t(n) * size_t(n) * 4) return;
  // SDL only reads the pixels while it copies them into the window's icon.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(c.icon_rgba.data()), n, n, 32,
                                                      n * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_SetWindowIcon(win(), s);
  SDL_FreeSurface(s);
}

#ifndef __EMSCRIPTEN__
// In the browser the window is the page's canvas: web/web_backend.cpp makes that one.
std::unique_ptr<Backend> make_sdl_backend() {
  return std::make_unique<SdlBackend>();
}
#endif

}  // namespace qe
