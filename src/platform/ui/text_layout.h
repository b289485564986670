#pragma once
// Text laid out in reference pixels: lines broken at '\n' and, when a width is given, between words (a word
// wider than the line is broken between letters), with the pen position of every glyph.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace qe {

struct PlacedGlyph {
  uint32_t code_point;
  float x;  // pen position from the start of its line
};

struct TextLine {
  size_t first = 0, count = 0;  // range in TextLayout::glyphs (trailing spaces left out)
  float width = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  float ascent = 0, descent = 0, line_height = 0;  // of the font at this size
  Vec2 size{0};                                    // the widest line, and the block's height
};

// max_width <= 0: no wrapping.
TextLayout layout_text(std::string_view text, float font_size, bool bold, float max_width = 0);

// The size of `text` on one line per '\n', in reference pixels: width of the widest line, and the height from
// the first line's ascent to the last line's descent. Empty text measures 0 x 0.
Vec2 measure(std::string_view text, float font_size, bool bold);

}  // namespace qe
