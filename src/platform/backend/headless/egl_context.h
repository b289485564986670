#pragma once
// A GL context with no window system at all, straight through EGL (Mesa's surfaceless platform): the fallback
// when SDL's offscreen driver is not available. Renders into a pbuffer, or into a framebuffer object of its
// own where pbuffers are not offered; either way that framebuffer is bound when open() returns, which is
// where the renderer draws.
#include <cstdint>

namespace qe {

class EglContext {
 public:
  ~EglContext();
  bool open(int width, int height, int samples);
  void close();
  bool is_open() const { return context_ != nullptr; }

 private:
  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
  uint32_t fbo_ = 0, color_rb_ = 0, depth_rb_ = 0;
};

}  // namespace qe
