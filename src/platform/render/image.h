#pragma once
// Textures and sprites as the game and the UI see them: pixels kept on the CPU side, uploaded to the GPU by
// the renderer when first drawn (so everything works with no GPU at all, in tests).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace qe {

// Set by the renderer: frees the GPU copy of a texture that is destroyed (owner: the renderer that uploaded
// it).
inline void (*texture_gpu_release)(uint64_t owner, uint32_t gpu_id) = nullptr;

class Texture {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {})
      : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {}
  // A copy has the pixels but no GPU copy of its own yet.
  Texture(const Texture& o)
      : repeat(o.repeat),
        linear(o.linear),
        mipmaps(o.mipmaps),
        width_(o.width_),
        height_(o.height_),
        rgba_(o.rgba_),
        name_(o.name_) {}
  Texture& operator=(const Texture& o) {
    if (this != &o) {
      release_gpu();
      repeat = o.repeat, linear = o.linear, mipmaps = o.mipmaps;
      width_ = o.width_, height_ = o.height_, rgba_ = o.rgba_, name_ = o.name_;
      ++version_;
    }
    return *this;
  }
  ~Texture() { release_gpu(); }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& rgba() const { return rgba_; }  // row 0 is the top row
  const std::string& name() const { return name_; }
  // Replaces the pixels (same or new size); the renderer re-uploads on the next draw.
  void set_pixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    ++version_;
  }
  uint64_t version() const { return version_; }
  bool repeat = true;  // wrap mode
  bool linear = true;  // filtering
  bool mipmaps = true;
  // The renderer's GPU-side handle (0: not uploaded yet). Owned by the renderer.
  mutable uint32_t gpu_id = 0;
  mutable uint64_t gpu_version = 0;
  mutable uint64_t gpu_owner = 0;  // which renderer made gpu_id (a later renderer uploads again)
  mutable bool gpu_white = false;  // as of gpu_version: every texel is opaque white (drawn as no texture)

 private:
  void release_gpu() {
    if (gpu_id && texture_gpu_release) texture_gpu_release(gpu_owner, gpu_id);
    gpu_id = 0;
  }
  int width_, height_;
  std::vector<uint8_t> rgba_;
  std::string name_;
  uint64_t version_ = 1;
};

// A rectangle of a texture, in pixels of the texture (origin top left), with an optional nine-slice border.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Vec4 rect{0, 0, 0, 0};    // x, y, w, h; w == 0 means the whole texture
  Vec4 border{0, 0, 0, 0};  // left, top, right, bottom, in texture pixels, for nine-slice drawing
  std::string name;
};

}  // namespace qe
