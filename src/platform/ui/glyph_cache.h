#pragma once
// Glyph atlases for the UI's text. Text is rasterised at the pixel size it is shown at (so it stays crisp at
// any window size), rounded to a size bucket so that text growing in an animation does not make an atlas per
// frame. Each face and bucket fills pages (textures) on first use; a placed glyph never moves, so quads made
// earlier in a frame stay valid. Pages are kept for the life of the cache (the owning UI system). A page
// holds coverage only, one byte a texel, in its texture's one copy of the pixels.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/image.h"

namespace qe {

struct AtlasGlyph {
  const Texture* page = nullptr;  // null: no ink (a space)
  Vec4 rect{0};                   // x, y, w, h in page pixels, origin top left
  Vec2 offset{0};                 // top-left corner relative to the pen, bucket pixels, y down
};

class GlyphCache {
 public:
  static constexpr int kMinBucket = 4;
  static constexpr int kMaxBucket = 320;  // larger text is drawn magnified from this size
  static int bucket_for(float pixel_size);

  const AtlasGlyph& glyph(bool bold, int bucket, uint32_t code_point);
  bool has(bool bold, int bucket, uint32_t code_point) const;
  // Hands the pixels of pages that gained glyphs to their textures (once a frame, not once a glyph), naming
  // the rows written, so that the renderer uploads those rows rather than the page.
  void flush();

  size_t page_count() const;
  size_t glyph_count() const;

 private:
  struct Page {
    std::shared_ptr<Texture> texture;  // one coverage byte a texel, written in place as glyphs are added
    int size = 0;
    int x = 1, y = 1, row_height = 0;            // shelf packing cursor
    int dirty_first = INT32_MAX, dirty_end = 0;  // the rows written since the last flush
  };
  struct Bucket {
    std::unordered_map<uint32_t, AtlasGlyph> glyphs;
    std::vector<std::unique_ptr<Page>> pages;
  };
  AtlasGlyph place(Bucket& b, int bucket, bool bold, uint32_t code_point);

  std::map<std::pair<bool, int>, Bucket> buckets_;
};

}  // namespace qe
