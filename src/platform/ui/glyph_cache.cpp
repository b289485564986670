/*
 * Rasterises a glyph on its first request and packs it into a page belonging to its face and size
 * bucket; later requests are map lookups. bucket_for picks the bucket, glyph finds or creates the
 * entry, and place writes the coverage into the newest page or opens another. Writing only marks
 * rows as changed, so flush has to run after a frame's glyphs are requested and before their pages
 * are drawn.
 */
#include "platform/ui/glyph_cache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/ui/font.h"

namespace qe {

namespace {

// Buckets step by about 8 %: a glyph is drawn at most ~4 % larger or smaller than it was rasterised.
const std::vector<int>& bucket_table() {
  static const std::vector<int> table = [] {
    std::vector<int> t;
    // The step is at least 1, or small sizes would never advance: 8 % of 4 rounds to 0, so 5
    // follows 4, while 100 would step by 8. The maximum is appended after the loop so that the
    // table ends exactly on it.
    for (int s = GlyphCache::kMinBucket; s < GlyphCache::kMaxBucket;
         s += std::max(1, int(std::lround(float(s) * 0.08f))))
      t.push_back(s);
    t.push_back(GlyphCache::kMaxBucket);
    return t;
  }();
  return table;
}

int page_size_for(int bucket) {
  // Doubles until eight glyphs of bucket height fit along a side, up to 1024: bucket 4 gets 128,
  // bucket 48 needs 384 and gets 512, and bucket 320 gets 1024.
  int size = 128;
  while (size < bucket * 8 && size < 1024) size *= 2;
  return size;
}

constexpr int kPad = 1;  // empty texels around every glyph, so filtering never bleeds a neighbour in

}  // namespace

int GlyphCache::bucket_for(float pixel_size) {
  const auto& t = bucket_table();
  // The negated comparison also sends NaN to the smallest bucket.
  if (!(pixel_size > float(t.front()))) return t.front();
  if (pixel_size >= float(t.back())) return t.back();
  // The size now lies strictly between the table's ends, so the result is neither begin nor end
  // and the entry before it exists.
  auto it = std::lower_bound(t.begin(), t.end(), pixel_size, [](int b, float p) { return float(b) < p; });
  const int hi = *it, lo = *(it - 1);
  // Picks the nearer neighbour, and the larger one on a tie: 4.5 lies midway between 4 and 5 and
  // gives 5.
  return (pixel_size - float(lo) < float(hi) - pixel_size) ? lo : hi;
}

// The returned reference stays valid while more glyphs are added, because unordered_map does not
// move its elements when it grows.
const AtlasGlyph& GlyphCache::glyph(bool bold, int bucket, uint32_t code_point) {
  Bucket& b = buckets_[{bold, bucket}];
  auto it = b.glyphs.find(code_point);
  if (it != b.glyphs.end()) return it->second;
  return b.glyphs.emplace(code_point, place(b, bucket, bold, code_point)).first->second;
}

bool GlyphCache::has(bool bold, int bucket, uint32_t code_point) const {
  // find rather than [] keeps a mere question from creating a bucket.
  auto it = buckets_.find({bold, bucket});
  return it != buckets_.end() && it->second.glyphs.count(code_point) > 0;
}

AtlasGlyph GlyphCache::place(Bucket& b, int bucket, bool bold, uint32_t code_point) {
  const GlyphBitmap bm = Font::get(bold).rasterize(code_point, float(bucket));
  AtlasGlyph g;
  g.offset = Vec2(float(bm.x0), float(bm.y0));
  // A glyph without ink takes no page space, but the caller still stores it, so it is not
  // rasterised again.
  if (bm.width == 0) return g;
  const int size = page_size_for(bucket);
  // Clips a glyph to the page less its padding, which guarantees that it fits on a fresh page.
  const int w = std::min(bm.width, size - 2 * kPad), h = std::min(bm.height, size - 2 * kPad);
  Page* page = b.pages.empty() ? nullptr : b.pages.back().get();
  // Has a side effect: it moves the page's cursor to a new shelf when the row is full, even if it
  // then returns false. Only the newest page is tried, so space left on earlier pages stays
  // unused.
  auto fits = [&](Page& p) {
    if (p.x + w + kPad > p.size) {  // next shelf
      p.x = kPad;
      p.y += p.row_height + kPad;
      p.row_height = 0;
    }
    return p.y + h + kPad <= p.size;
  };
  if (!page || !fits(*page)) {
    auto np = std::make_unique<Page>();
    np->size = size;
    np->texture = std::make_shared<Texture>(size, size, std::vector<uint8_t>(size_t(size) * size_t(size), 0),
                                            std::string("ui_glyphs_") + (bold ? "bold_" : "") +
                                                std::to_string(bucket) + "_" + std::to_string(b.pages.size()),
                                            TexelFormat::r8);
    np->texture->repeat = false;
    np->texture->mipmaps = false;
    np->texture->linear = true;
    b.pages.push_back(std::move(np));
    page = b.pages.back().get();
    // Succeeds on a new page: the cursor starts at (1, 1), and w and h are at most size - 2.
    fits(*page);
  }
  // The renderer reads red for alpha-only quads: the one channel there is.
  std::vector<uint8_t>& px = page->texture->pixels_in_place();
  // The source advances by bm.width and not w, since the two differ when the glyph was clipped.
  for (int row = 0; row < h; ++row)
    std::copy_n(&bm.coverage[size_t(row) * size_t(bm.width)], w,
                &px[size_t(page->y + row) * size_t(page->size) + size_t(page->x)]);
  g.page = page->texture.get();
  g.rect = Vec4(float(page->x), float(page->y), float(w), float(h));
  page->x += w + kPad;
  // The tallest glyph sets the shelf's height, so the next shelf starts below all of them.
  page->row_height = std::max(page->row_height, h);
  // Widens one range of rows, end excluded, to cover this glyph; rows between two separate changes
  // are included as well.
  page->dirty_first = std::min(page->dirty_first, page->y);
  page->dirty_end = std::max(page->dirty_end, page->y + h);
  return g;
}

void GlyphCache::flush() {
  for (auto& [key, b] : buckets_)
    for (auto& p : b.pages)
      if (p->dirty_end > p->dirty_first) {
        p->texture->changed_rows(p->dirty_first, p->dirty_end);
        // These extremes mark the range as empty, and the next min and max in place replace them.
        p->dirty_first = INT32_MAX;
        p->dirty_end = 0;
      }
}

size_t GlyphCache::page_count() const {
  size_t n = 0;
  for (auto& [key, b] : buckets_) n += b.pages.size();
  return n;
}

// Includes glyphs without ink, which have an entry but no page.
size_t GlyphCache::glyph_count() const {
  size_t n = 0;
  for (auto& [key, b] : buckets_) n += b.glyphs.size();
  return n;
}

}  // namespace qe
