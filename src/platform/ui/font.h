#pragma once
// The UI's two faces, DejaVu Sans and DejaVu Sans Bold, compiled into the program. Sizes are the size of the
// em (as in CSS): at 48 px capitals stand about 35 px tall. Metrics come unhinted and fractional, so text
// measured in reference pixels keeps its proportions at every window size.
#include <cstdint>
#include <memory>
#include <vector>

namespace qe {

// One glyph's coverage at a pixel size; (x0, y0) is its top-left corner relative to the pen on the baseline,
// with y growing downwards (y0 is negative for ink above the baseline).
struct GlyphBitmap {
  int width = 0, height = 0;
  int x0 = 0, y0 = 0;
  std::vector<uint8_t> coverage;  // width * height, row 0 on top
};

class Font {
 public:
  static const Font& regular();
  static const Font& bold();
  static const Font& get(bool bold_face) { return bold_face ? bold() : regular(); }

  float ascent(float size) const;   // above the baseline, positive
  float descent(float size) const;  // below the baseline, positive
  float line_height(float size) const;
  float advance(uint32_t code_point, float size) const;
  float kerning(uint32_t left, uint32_t right, float size) const;
  bool has_glyph(uint32_t code_point) const;
  GlyphBitmap rasterize(uint32_t code_point, float pixel_size) const;

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  struct Impl;
  Font(const unsigned char* data, size_t size);
  std::unique_ptr<Impl> impl_;
};

}  // namespace qe
