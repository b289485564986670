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

OutlineMoves GlyphCache::outline_moves(float width, float font_size, float scale, int bucket) {
  if (!(width > 0) || !(font_size > 0) || !(scale > 0)) return {};
  const float limit = float(page_size_for(bucket) / 16);
  const float reach = std::min(std::max(width, 1.0f / scale) * scale, 1e4f);  // window pixels
  const float texels_a_pixel = float(bucket) / (font_size * scale);
  auto texels = [&](float pixels) { return int(std::lround(std::min(pixels * texels_a_pixel, limit))); };
  const float diagonal = reach * 0.7071f;
  OutlineMoves m;
  m.far = std::max(1, texels(std::floor(reach + 0.5f)));
  m.near = texels(std::ceil(reach - 0.5f));
  m.diagonal_far = texels(std::floor(diagonal + 0.5f));
  m.diagonal_near = texels(std::ceil(diagonal - 0.5f));
  return m;
}

const AtlasGlyph& GlyphCache::glyph(bool bold, int bucket, uint32_t code_point, OutlineMoves outline) {
  Bucket& b = buckets_[{bold, bucket, outline}];
  auto it = b.glyphs.find(code_point);
  if (it != b.glyphs.end()) return it->second;
  // The one on its way in (warm) is finished; any other is made whole now, beside it.
  if (making_ && making_->bucket == &b && making_->code_point == code_point) return finish_making();
  Making m = start(b, bucket, bold, code_point, outline);
  write_rows(m, m.h);
  return b.glyphs.emplace(code_point, m.g).first->second;
}

bool GlyphCache::warm(bool bold, int bucket, uint32_t code_point, OutlineMoves outline, int& budget) {
  Bucket& b = buckets_[{bold, bucket, outline}];
  if (b.glyphs.count(code_point)) return true;
  if (!making_ || making_->bucket != &b || making_->code_point != code_point) {
    if (making_) finish_making();
    making_ = start(b, bucket, bold, code_point, outline);
    budget -= making_->bm.width * making_->bm.height;  // the rasterising
  }
  Making& m = *making_;
  // An outlined row costs its eight copies; plain rows are copied as they are.
  const int per_row = m.margin > 0 ? std::max(1, m.w) : std::max(1, m.w / 8);
  const int rows = m.next_row < m.h ? std::max(1, std::min(m.h - m.next_row, budget / per_row)) : 0;
  write_rows(m, rows);
  budget -= rows * per_row;
  if (m.next_row < m.h) return false;
  finish_making();
  return true;
}

bool GlyphCache::has(bool bold, int bucket, uint32_t code_point, OutlineMoves outline) const {
  auto it = buckets_.find({bold, bucket, outline});
  return it != buckets_.end() && it->second.glyphs.count(code_point) > 0;
}

// The glyph on its way in: the rows not written yet are written, and it is placed.
const AtlasGlyph& GlyphCache::finish_making() {
  Making& m = *making_;
  write_rows(m, m.h);
  const AtlasGlyph& g = m.bucket->glyphs.emplace(m.code_point, m.g).first->second;
  making_.reset();
  return g;
}

// Rasterises the glyph and takes its rectangle on a page (a new page when the last one is full); its rows
// are written after.
GlyphCache::Making GlyphCache::start(Bucket& b, int bucket, bool bold, uint32_t code_point,
                                     OutlineMoves outline) {
  Making mk;
  mk.bucket = &b;
  mk.code_point = code_point;
  mk.bm = Font::get(bold).rasterize(code_point, float(bucket));
  const GlyphBitmap& bm = mk.bm;
  AtlasGlyph& g = mk.g;
  // The outline's margin round the glyph's own texels (the same on every side: the glyph keeps its place).
  const int limit = page_size_for(bucket) / 16;
  auto move = [&](int texels) { return std::clamp(texels, 0, limit); };
  const int far = move(outline.far), near = move(outline.near);
  const int diag_far = move(outline.diagonal_far), diag_near = move(outline.diagonal_near);
  const int m = outline == OutlineMoves{} ? 0 : std::max({far, near, diag_far, diag_near, 1});
  g.offset = Vec2(float(bm.x0 - m), float(bm.y0 - m));
  if (bm.width == 0) return mk;  // no ink: nothing to write
  // Outlined text is a few labels and the numbers: its pages, of two bytes a texel, hold a quarter as many.
  // A glyph is cut to what a page of its bucket alone would hold (the largest bucket's): every page is as
  // large as that, so the largest glyph fits any fresh page.
  const int own = m > 0 ? std::max(128, page_size_for(bucket) / 2) : page_size_for(bucket);
  const int size = page_size_for(kMaxBucket);
  const int ink_w = std::min(bm.width, own - 2 * kPad - 2 * m),
            ink_h = std::min(bm.height, own - 2 * kPad - 2 * m);
  const int w = ink_w + 2 * m, h = ink_h + 2 * m;
  std::vector<std::unique_ptr<Page>>& pages = pages_[m > 0 ? 1 : 0];
  Page* page = pages.empty() ? nullptr : pages.back().get();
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
    const int n = m > 0 ? 2 : 1;  // bytes a texel
    np->texture = std::make_shared<Texture>(
        size, size, std::vector<uint8_t>(size_t(size) * size_t(size) * size_t(n), 0),
        std::string(m > 0 ? "ui_glyphs_outlined_" : "ui_glyphs_") + std::to_string(pages.size()),
        m > 0 ? TexelFormat::rg8 : TexelFormat::r8);
    np->texture->repeat = false;
    np->texture->mipmaps = false;
    np->texture->linear = true;
    pages.push_back(std::move(np));
    page = pages.back().get();
    fits(*page);
  }
  mk.page = page;
  mk.margin = m;
  mk.ink_w = ink_w;
  mk.ink_h = ink_h;
  mk.w = w;
  mk.h = h;
  mk.x = page->x;
  mk.y = page->y;
  g.page = page->texture.get();
  g.rect = Vec4(float(page->x), float(page->y), float(w), float(h));
  page->x += w + kPad;
  page->row_height = std::max(page->row_height, h);
  if (m > 0) {
    // A copy moved right shows at x the coverage from x - dx (rows run downwards: up is -y). Right, left,
    // up, down, then the diagonals.
    const int moves[8][2] = {{far, 0},
                             {-near, 0},
                             {0, -far},
                             {0, near},
                             {diag_far, -diag_far},
                             {-diag_near, -diag_far},
                             {diag_far, diag_near},
                             {-diag_near, diag_near}};
    std::copy(&moves[0][0], &moves[0][0] + 16, &mk.moves[0][0]);
    // The glyph's coverage at (x, y) of its rectangle with the margin, none past its own texels, with a
    // margin of its own as wide again, so that the eight copies read it without a test.
    const int pw = w + 2 * m;
    mk.padded.assign(size_t(pw) * size_t(h + 2 * m), 0.0f);
    for (int y = 0; y < ink_h; ++y)
      for (int x = 0; x < ink_w; ++x)
        mk.padded[size_t(y + 2 * m) * size_t(pw) + size_t(x + 2 * m)] =
            float(bm.coverage[size_t(y) * size_t(bm.width) + size_t(x)]) / 255.0f;
  }
  return mk;
}

namespace {
// std::lround of a value at or above zero, to the same integer (the sum is exact in double).
inline uint8_t round_byte(float v) {
  return uint8_t(int(double(v) + 0.5));
}
}  // namespace

void GlyphCache::write_rows(Making& mk, int rows) {
  if (!mk.page) {  // no ink
    mk.next_row = mk.h;
    return;
  }
  const int first = mk.next_row, end = std::min(mk.h, first + rows);
  if (end <= first) return;
  Page& page = *mk.page;
  std::vector<uint8_t>& px = page.texture->pixels_in_place();
  const int m = mk.margin, w = mk.w;
  if (m == 0) {
    // The renderer reads red for alpha-only quads: the one channel there is.
    for (int row = first; row < end; ++row)
      std::copy_n(&mk.bm.coverage[size_t(row) * size_t(mk.bm.width)], w,
                  &px[size_t(mk.y + row) * size_t(page.size) + size_t(mk.x)]);
  } else {
    // Red holds the glyph's coverage, green its outline's: what the eight copies laid over one another do
    // not let through.
    const size_t pw = size_t(w + 2 * m);
    const float* copy[8];
    for (int y = first; y < end; ++y) {
      for (int k = 0; k < 8; ++k)
        copy[k] = &mk.padded[size_t(y - mk.moves[k][1] + m) * pw + size_t(m - mk.moves[k][0])];
      const float* own = &mk.padded[size_t(y + m) * pw + size_t(m)];
      uint8_t* t = &px[(size_t(mk.y + y) * size_t(page.size) + size_t(mk.x)) * 2];
      for (int x = 0; x < w; ++x, t += 2) {
        float clear = 1;
        for (int k = 0; k < 8; ++k) clear *= 1.0f - copy[k][x];
        t[0] = round_byte(own[x] * 255.0f);
        t[1] = round_byte((1.0f - clear) * 255.0f);
      }
    }
  }
  page.dirty_first = std::min(page.dirty_first, mk.y + first);
  page.dirty_end = std::max(page.dirty_end, mk.y + end);
  mk.next_row = end;
}

void GlyphCache::flush() {
  for (auto& pages : pages_)
    for (auto& p : pages)
      if (p->dirty_end > p->dirty_first) {
        p->texture->changed_rows(p->dirty_first, p->dirty_end);
        p->dirty_first = INT32_MAX;
        p->dirty_end = 0;
      }
}

size_t GlyphCache::page_count() const {
  return pages_[0].size() + pages_[1].size();
}

// Includes glyphs without ink, which have an entry but no page.
size_t GlyphCache::glyph_count() const {
  size_t n = 0;
  for (auto& [key, b] : buckets_) n += b.glyphs.size();
  return n;
}

}  // namespace qe
