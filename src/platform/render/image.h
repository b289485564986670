#pragma once
// Textures and sprites as the game and the UI see them: pixels kept on the CPU side, uploaded to the GPU by
// the renderer when first drawn (so everything works with no GPU at all, in tests).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/resource_stamp.h"

namespace qe {

// Plain CPU data with a stable id and a version (see resource_stamp.h); the GL device keeps the GPU copy,
// keyed by the id, and frees it once the last shared_ptr to the texture is gone (a texture drawn without one
// is uploaded for that frame only).
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {})
      : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& rgba() const { return rgba_; }  // row 0 is the top row
  const std::string& name() const { return name_; }
  // Replaces the pixels (same or new size); the renderer re-uploads on the next draw.
  void set_pixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    stamp_.changed();
  }
  uint64_t id() const { return stamp_.id(); }
  uint64_t version() const { return stamp_.version(); }
  // Sampling; read at each draw (a change takes effect on the next frame).
  bool repeat = true;  // wrap mode
  bool linear = true;  // filtering
  bool mipmaps = true;

 private:
  int width_, height_;
  std::vector<uint8_t> rgba_;
  std::string name_;
  ResourceStamp stamp_;
};

// A rectangle of a texture, in pixels of the texture (origin top left), with an optional nine-slice border.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Vec4 rect{0, 0, 0, 0};    // x, y, w, h; w == 0 means the whole texture
  Vec4 border{0, 0, 0, 0};  // left, top, right, bottom, in texture pixels, for nine-slice drawing
  std::string name;
};

}  // namespace qe
