/*
 * Turns UTF-8 text into lines of glyphs with pen positions. layout_text() cuts the decoded text at
 * newlines and passes each cleaned paragraph to Builder, which finds a line's end with fit(),
 * writes the line with emit() and repeats from there. Builder appends to one shared TextLayout, so
 * a line's first index is the glyph count so far. measure() runs the same layout without wrapping
 * and keeps the size.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>

#include "platform/ui/font.h"
#include "platform/ui/utf8.h"

namespace qe {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// The code points of one paragraph, cleaned: tabs as spaces, other control characters dropped, glyphs the
// face lacks shown as the replacement mark.
std::vector<uint32_t> clean(const std::vector<uint32_t>& cps, size_t from, size_t to, const Font& font) {
  std::vector<uint32_t> out;
  out.reserve(to - from);
  for (size_t i = from; i < to; ++i) {
    uint32_t cp = cps[i];
    if (cp == '\t') cp = ' ';
    // This drops '\r' as well, so "\r\n" ends a line just as "\n" does.
    if (cp < 0x20 || cp == 0x7F) continue;
    // A space is kept whatever the font says, because line breaking looks for it.
    if (cp != ' ' && !font.has_glyph(cp)) cp = kReplacement;
    out.push_back(cp);
  }
  return out;
}

class Builder {
 public:
  Builder(const Font& f, float size, float max_width, TextLayout& out)
      : font_(f), size_(size), max_width_(max_width), out_(out) {}

  void paragraph(const std::vector<uint32_t>& cps) {
    size_t start = 0;
    if (cps.empty()) {
      // An empty paragraph still takes up a line: "a\n\nb" has three.
      out_.lines.push_back({out_.glyphs.size(), 0, 0});
      return;
    }
    while (start < cps.size()) {
      size_t end = fit(cps, start);
      emit(cps, start, end);
      start = end;
      while (start < cps.size() && cps[start] == ' ') ++start;  // a break eats its spaces
    }
  }

 private:
  // Index one past the last glyph of the line that starts at `start`.
  size_t fit(const std::vector<uint32_t>& cps, size_t start) const {
    if (max_width_ <= 0) return cps.size();
    float x = 0;
    size_t last_break = 0;  // 0: no space seen on this line yet
    for (size_t i = start; i < cps.size(); ++i) {
      if (i > start) x += font_.kerning(cps[i - 1], cps[i], size_);
      const float right = x + font_.advance(cps[i], size_);
      // A space may pass the limit without forcing a break, since emit() trims it from the line's
      // end.
      if (cps[i] == ' ') {
        last_break = i;
      } else if (right > max_width_ && i > start) {
        // With words 40 wide, spaces of 10 and a limit of 100, the third word overflows and the
        // line ends at the second space. A space at `start` itself does not count, as returning
        // `start` would keep paragraph() looping on the same spot.
        if (last_break > start) return last_break;
        return i;  // one word wider than the line
      }
      x = right;
    }
    return cps.size();
  }

  void emit(const std::vector<uint32_t>& cps, size_t from, size_t to) {
    while (to > from && cps[to - 1] == ' ') --to;
    TextLine line;
    line.first = out_.glyphs.size();
    float x = 0;
    for (size_t i = from; i < to; ++i) {
      // Kerning applies only within the line, as in fit(), so both arrive at the same widths.
      if (i > from) x += font_.kerning(cps[i - 1], cps[i], size_);
      out_.glyphs.push_back({cps[i], x});
      x += font_.advance(cps[i], size_);
    }
    line.count = to - from;
    line.width = x;
    out_.lines.push_back(line);
  }

  const Font& font_;
  float size_, max_width_;
  TextLayout& out_;
};

}  // namespace

TextLayout layout_text(std::string_view text, float font_size, bool bold, float max_width) {
  TextLayout out;
  const Font& font = Font::get(bold);
  out.ascent = font.ascent(font_size);
  out.descent = font.descent(font_size);
  out.line_height = font.line_height(font_size);
  // The font's metrics are already filled in here; lines and size stay empty.
  if (text.empty() || font_size <= 0) return out;
  const std::vector<uint32_t> cps = decode_utf8(text);
  Builder b(font, font_size, max_width, out);
  size_t start = 0;
  for (size_t i = 0; i <= cps.size(); ++i) {
    // The end of the text closes a paragraph too, so "a\n" gives two lines, the second one empty.
    if (i == cps.size() || cps[i] == '\n') {
      b.paragraph(clean(cps, start, i, font));
      start = i + 1;
    }
  }
  float widest = 0;
  for (auto& l : out.lines) widest = std::max(widest, l.width);
  const float n = float(out.lines.size());
  // Three lines with line height 50, ascent 40 and descent 10 are 2 * 50 + 40 + 10 = 150 high.
  out.size = Vec2(widest, (n - 1) * out.line_height + out.ascent + out.descent);
  return out;
}

Vec2 measure(std::string_view text, float font_size, bool bold) {
  return layout_text(text, font_size, bold, 0).size;
}

}  // namespace qe
