#pragma once
// Textures and sprites as the game and the UI see them: pixels kept on the CPU side, uploaded to the GPU by
// the renderer when first drawn (so everything works with no GPU at all, in tests).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/resource_stamp.h"

namespace qe {

// What one texel holds: colour and alpha, a single value (text coverage: a quarter of the memory, on the
// CPU and in the driver alike), or two (outlined text: the glyph's coverage and its outline's). A
// single-value texture samples as (value, 0, 0, 1), a two-value one as (first, second, 0, 1).
enum class TexelFormat : uint8_t { rgba8, r8, rg8 };

// Plain CPU data with a stable id and a version (see resource_stamp.h); the GL device keeps the GPU copy,
// keyed by the id, and frees it once the last shared_ptr to the texture is gone (a texture drawn without one
// is uploaded for that frame only).
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {},
          TexelFormat format = TexelFormat::rgba8)
      : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)), format_(format) {}
  int width() const { return width_; }
  int height() const { return height_; }
  TexelFormat format() const { return format_; }
  int texel_bytes() const { return format_ == TexelFormat::r8 ? 1 : format_ == TexelFormat::rg8 ? 2 : 4; }
  // Row 0 is the top row; texel_bytes() bytes a texel (RGBA for every texture but the single-value ones).
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  const std::string& name() const { return name_; }
  // Replaces the pixels (same or new size); the renderer re-uploads on the next draw.
  void set_pixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    stamp_.changed();
    rows_.base = 0;
  }
  // For a texture painted a little at a time (a glyph page): writes go straight into its one copy of the
  // pixels, and changed() says once that they are done, so the renderer uploads once for many writes.
  std::vector<uint8_t>& pixels_in_place() { return rgba_; }
  void changed() {
    stamp_.changed();
    rows_.base = 0;
  }
  // As changed(), for writes confined to rows [first, end): a GPU copy made since the last change of any
  // other kind takes only the rows changed since (a glyph page's new shelf, not the whole page).
  void changed_rows(int first, int end) {
    if (rows_.base && rows_.latest == version()) {
      rows_.first = std::min(rows_.first, first);
      rows_.end = std::max(rows_.end, end);
    } else {
      rows_.base = version();
      rows_.first = first;
      rows_.end = end;
    }
    stamp_.changed();
    rows_.latest = version();
  }
  // The rows to upload again for a copy of version `held`, when only rows changed since: [first, end). False:
  // the whole texture.
  bool rows_changed_since(uint64_t held, int& first, int& end) const {
    if (!rows_.base || rows_.latest != version() || held < rows_.base || held >= version()) return false;
    first = rows_.first;
    end = rows_.end;
    return true;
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
  TexelFormat format_;
  ResourceStamp stamp_;
  // The rows changed since version `base` (none: 0), when every change from it to `latest` was a row change.
  // A copy of the texture starts with none.
  struct ChangedRows {
    uint64_t base = 0, latest = 0;
    int first = 0, end = 0;
    ChangedRows() = default;
    ChangedRows(const ChangedRows&) {}
    ChangedRows& operator=(const ChangedRows&) {
      base = latest = 0;
      return *this;
    }
  } rows_;
};

// A rectangle of a texture, in pixels of the texture (origin top left), with an optional nine-slice border.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Vec4 rect{0, 0, 0, 0};    // x, y, w, h; w == 0 means the whole texture
  Vec4 border{0, 0, 0, 0};  // left, top, right, bottom, in texture pixels, for nine-slice drawing
  std::string name;
};

}  // namespace qe
