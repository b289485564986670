/*
 * Lays out a label's text on demand and keeps the result until an input that affects it changes;
 * colour and alignment do not.
 */
#include "platform/ui/text.h"

#include "platform/scene/registry.h"

namespace qe {

const TextLayout& Text::layout(float width) const {
  // Unwrapped text ignores the rect's width, so resizing the rect keeps the cached layout.
  const float w = wrap ? width : 0.0f;
  if (cache_size_ != font_size || cache_width_ != w || cache_bold_ != bold || cache_wrap_ != wrap ||
      cache_text_ != text) {
    // layout_text() reads 0 as no wrapping, so an empty rect passes a tiny width instead.
    cache_ = layout_text(text, font_size, bold, wrap ? (w > 0 ? w : 1e-3f) : 0.0f);
    cache_text_ = text;
    cache_size_ = font_size;
    cache_width_ = w;
    cache_bold_ = bold;
    cache_wrap_ = wrap;
  }
  return cache_;
}

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text);
  t.field("font_size", &Text::font_size).range(0, 1000);
  t.field("color", &Text::color);
  t.field("alignment", &Text::alignment);
  t.field("bold", &Text::bold);
  t.field("wrap", &Text::wrap);
  t.field("outline", &Text::outline);
  t.field("outline_width", &Text::outline_width).range(0, 100);
}

}  // namespace qe
