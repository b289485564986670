#pragma once
// Draws a UI draw list on the CPU as the renderer would (alpha blending, scissor boxes, alpha-only glyph
// quads, bilinear sampling), so the UI can be looked at and checked with no GPU.
#include <filesystem>
#include <vector>

#include "platform/render/ui_draw_list.h"

namespace uitest {

struct RasterImage {
  int width = 0, height = 0;
  std::vector<float> rgba;  // row 0 on top, 0..1
  // The colour at window pixel (x, y), origin bottom left as the UI's coordinates are.
  qe::Color at(int x, int y) const;
};

RasterImage rasterize(const qe::UiDrawList& list, int width, int height, qe::Color background);
bool write_png(const RasterImage& img, const std::filesystem::path& path);

}  // namespace uitest
