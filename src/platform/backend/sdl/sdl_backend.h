#pragma once
// The window backend through SDL2: one window with a GL context, its events as the engine's input. The
// browser backend (web/) is this one with the page's services added.
#include <SDL.h>

#include "platform/backend/backend.h"
#include "platform/backend/frame_pacer.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_gl.h"

namespace qe {

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  bool init(const BackendConfig& c) override;
  bool poll(Input& input) override;
  void present() override;
  bool has_gl() const override { return gl_.context != nullptr; }
  glm::ivec2 drawable_size() const override;
  double wall_seconds() const override;
  std::unique_ptr<Os> make_os() override;

 protected:
  SDL_Window* win() const { return gl_.window ? gl_.window : window_; }
  SdlEvents& events() { return events_; }
  // The browser paces the frames itself (its animation frames): no vsync setting and no frame limiter.
  bool paced_ = true;

 private:
  void start_pacing(bool vsync);
  void set_icon(const BackendConfig& c);
  bool sdl_up_ = false;
  SdlGlWindow gl_;
  SDL_Window* window_ = nullptr;  // a window without GL (want_gl = false)
  SdlEvents events_;
  Uint64 start_ = 0;
  FramePacer pacer_;
};

}  // namespace qe
