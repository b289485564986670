#pragma once
// Glyph atlases for the UI's text. Text is rasterised at the pixel size it is shown at (so it stays crisp at
// any window size), rounded to a size bucket so that text growing in an animation does not make an atlas per
// frame. Glyphs of every face and bucket fill the same pages (textures) as they are first used, so that the
// texts of a screen, whatever their sizes, draw together; a placed glyph never moves, so quads made earlier
// in a frame stay valid. Pages are kept for the life of the cache (the owning UI system). A page holds
// coverage only, one byte a texel, in its texture's one copy of the pixels.
//
// Outlined text has pages of its own, shared likewise by every width of outline: two bytes a texel, the
// glyph's coverage and beneath it its outline's, made once when the glyph is rasterised, so that drawing it
// samples the page once a pixel. The outline is eight copies of the glyph's coverage moved out by the width
// (along the axes, and along the diagonals by the width over the square root of two, rounded), laid over one
// another; the glyph's rectangle on such a page takes in the outline's reach.
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/image.h"
#include "platform/ui/font.h"

namespace qe {

struct AtlasGlyph {
  const Texture* page = nullptr;  // null: no ink (a space)
  Vec4 rect{0};                   // x, y, w, h in page pixels, origin top left
  Vec2 offset{0};                 // top-left corner relative to the pen, bucket pixels, y down
};

// How far an outline's copies move, in whole texels of their glyph's bucket: those moved right and up by
// `far`, those moved left and down by `near`; the diagonal ones likewise, along each axis. All zero: none.
struct OutlineMoves {
  int far = 0, near = 0, diagonal_far = 0, diagonal_near = 0;
  auto operator<=>(const OutlineMoves&) const = default;
};

class GlyphCache {
 public:
  static constexpr int kMinBucket = 4;
  static constexpr int kMaxBucket = 320;  // larger text is drawn magnified from this size
  static int bucket_for(float pixel_size);
  // The moves of an outline `width` reference pixels wide on text `font_size` reference pixels tall shown
  // at `scale` window pixels a reference pixel and rasterised at `bucket`: at least a window pixel wide, and
  // whole window pixels, so that the copies' edges are as crisp as the glyph's. A width between two whole
  // pixels moves the copies right and up by the one above it and those left and down by the one below it,
  // so that the outline is as wide as asked across the glyph. None for no width; at most a sixteenth of
  // the width of the bucket's pages of plain glyphs.
  static OutlineMoves outline_moves(float width, float font_size, float scale, int bucket);

  // outline: the moves of the glyph's outline (none: a plain glyph).
  const AtlasGlyph& glyph(bool bold, int bucket, uint32_t code_point, OutlineMoves outline = {});
  bool has(bool bold, int bucket, uint32_t code_point, OutlineMoves outline = {}) const;
  // Places a glyph ahead of its first use a part at a time: rasterises it and takes its rectangle at the
  // first call, then writes as many of its rows as `budget` (texels, spent as it goes) allows. True once it
  // is placed. One glyph is on its way at a time (asking for another finishes it first); glyph() asked for
  // it finishes it at once. Its place and texels are what glyph() alone gives.
  bool warm(bool bold, int bucket, uint32_t code_point, OutlineMoves outline, int& budget);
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
  };
  // A glyph on its way into a page: rasterised, its rectangle taken, its rows written from the top.
  struct Making {
    Bucket* bucket = nullptr;
    uint32_t code_point = 0;
    GlyphBitmap bm;
    AtlasGlyph g;
    Page* page = nullptr;  // null: no ink
    int margin = 0, ink_w = 0, ink_h = 0, w = 0, h = 0, x = 0, y = 0;
    int moves[8][2] = {};
    std::vector<float> padded;  // outlined: the coverage with two margins round it (see start)
    int next_row = 0;
  };
  Making start(Bucket& b, int bucket, bool bold, uint32_t code_point, OutlineMoves outline);
  void write_rows(Making& m, int rows);
  const AtlasGlyph& finish_making();  // writes what rows are left

  std::map<std::tuple<bool, int, OutlineMoves>, Bucket> buckets_;  // by face, bucket and outline
  std::vector<std::unique_ptr<Page>> pages_[2];                    // plain glyphs, outlined ones
  std::optional<Making> making_;
};

}  // namespace qe
