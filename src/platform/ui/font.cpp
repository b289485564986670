#include "platform/ui/font.h"

#include <atomic>
#include <cassert>
#include <cstddef>
#include <limits>

#ifdef QE_UI_STB_INLINE
// No shared stb library on this target: a private copy of the rasteriser, invisible to other modules.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop
#else
#include <stb/stb_truetype.h>
#endif

namespace qe::embedded {
// Namespace-scope constants are local to their source file by default in C++; extern makes these
// names refer to shared definitions.
extern const unsigned char dejavu_sans[];
extern const std::size_t dejavu_sans_size;
extern const unsigned char dejavu_sans_bold[];
extern const std::size_t dejavu_sans_bold_size;
}  // namespace qe::embedded

namespace qe {

struct Font::Impl {
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, line_gap = 0;  // font units; descent is negative as stored in the font
  float em_scale = 0;                         // pixels per font unit for a 1 px em

  // The face's answers for printable ASCII, in font units, kept as they are first asked for: a card of text
  // laid out for the first time asks for a kerning pair per glyph, and the face looks each one up through
  // its tables. (Atomic: a layout on another thread may ask at the same time; the answer is always the same.)
  static constexpr uint32_t kFirst = 0x20, kLast = 0x7E, kCount = kLast - kFirst + 1;
  static constexpr int kUnknown = std::numeric_limits<int>::min();
  static bool ascii(uint32_t cp) { return cp >= kFirst && cp <= kLast; }
  mutable std::atomic<int> kern[kCount * kCount];
  mutable std::atomic<int> advance[kCount];
  mutable std::atomic<int> glyph[kCount];  // 1 has a glyph, 0 not
  Impl() {
    for (auto& k : kern) k.store(kUnknown, std::memory_order_relaxed);
    for (auto& a : advance) a.store(kUnknown, std::memory_order_relaxed);
    for (auto& g : glyph) g.store(kUnknown, std::memory_order_relaxed);
  }
  template <class F>
  static int kept(std::atomic<int>& slot, F&& find) {
    int v = slot.load(std::memory_order_relaxed);
    if (v == kUnknown) {
      v = find();
      slot.store(v, std::memory_order_relaxed);
    }
    return v;
  }
  int kerning(uint32_t l, uint32_t r) const {
    auto find = [&] { return stbtt_GetCodepointKernAdvance(&info, int(l), int(r)); };
    if (!ascii(l) || !ascii(r)) return find();
    return kept(kern[(l - kFirst) * kCount + (r - kFirst)], find);
  }
  int advance_of(uint32_t cp) const {
    auto find = [&] {
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info, int(cp), &adv, &lsb);
      return adv;
    };
    if (!ascii(cp)) return find();
    return kept(advance[cp - kFirst], find);
  }
  bool has_glyph(uint32_t cp) const {
    auto find = [&] { return stbtt_FindGlyphIndex(&info, int(cp)) != 0 ? 1 : 0; };
    if (!ascii(cp)) return find() != 0;
    return kept(glyph[cp - kFirst], find) != 0;
  }
};

// stb_truetype keeps the data pointer instead of copying the bytes, so they must outlive the Font.
// The embedded arrays last as long as the program.
Font::Font(const unsigned char* data, size_t) : impl_(std::make_unique<Impl>()) {
  const int ok = stbtt_InitFont(&impl_->info, data, stbtt_GetFontOffsetForIndex(data, 0));
  // NDEBUG removes the assert, and the cast to void then keeps ok from being reported as unused.
  assert(ok && "the embedded UI font does not parse");
  (void)ok;
  stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->line_gap);
  // Taken at 1 px so that any size is one multiplication: with 2048 units per em, an advance of
  // 1024 units at size 48 is 24 px.
  impl_->em_scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

const Font& Font::regular() {
  // Built on the first call; the language makes this initialisation thread-safe.
  static const Font f(embedded::dejavu_sans, embedded::dejavu_sans_size);
  return f;
}

const Font& Font::bold() {
  static const Font f(embedded::dejavu_sans_bold, embedded::dejavu_sans_bold_size);
  return f;
}

float Font::ascent(float size) const {
  return float(impl_->ascent) * impl_->em_scale * size;
}
float Font::descent(float size) const {
  // The stored value is negative, so the sign is flipped to return a distance below the baseline.
  return float(-impl_->descent) * impl_->em_scale * size;
}
float Font::line_height(float size) const {
  // Subtracting the negative descent adds it: 1500 - (-500) + 100 = 2100 units.
  return float(impl_->ascent - impl_->descent + impl_->line_gap) * impl_->em_scale * size;
}

float Font::advance(uint32_t cp, float size) const {
  return float(impl_->advance_of(cp)) * impl_->em_scale * size;
}

float Font::kerning(uint32_t left, uint32_t right, float size) const {
  return float(impl_->kerning(left, right)) * impl_->em_scale * size;
}

bool Font::has_glyph(uint32_t cp) const {
  return impl_->has_glyph(cp);
}

GlyphBitmap Font::rasterize(uint32_t cp, float pixel_size) const {
  GlyphBitmap g;
  const float s = impl_->em_scale * pixel_size;
  int x0, y0, x1, y1;
  // The box must use the same scale as the drawing call below, since it sets the size of the
  // buffer that call fills.
  stbtt_GetCodepointBitmapBox(&impl_->info, int(cp), s, s, &x0, &y0, &x1, &y1);
  g.x0 = x0;
  g.y0 = y0;
  g.width = x1 - x0;
  g.height = y1 - y0;
  if (g.width <= 0 || g.height <= 0) {  // a space: no ink
    g.width = g.height = 0;
    return g;
  }
  g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
  // The stride equals the width, so rows follow each other without gaps.
  stbtt_MakeCodepointBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, s, s, int(cp));
  return g;
}

}  // namespace qe
