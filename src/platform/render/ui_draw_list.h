#pragma once
// What the UI hands the renderer each frame: textured, tinted quads in window pixels (origin bottom left),
// drawn in order on top of the 3D scene with alpha blending. Text is quads from a glyph atlas texture.
#include <memory>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/image.h"

namespace qe {

struct UiQuad {
  const Texture* texture = nullptr;  // null: plain colour
  Vec2 p0, p1, p2, p3;  // corners in window pixels: bottom-left, bottom-right, top-right, top-left
  Vec2 uv0{0, 1}, uv1{1, 1}, uv2{1, 0}, uv3{0, 0};  // texture coordinates (v = 0 is the texture's top row)
  Color color{1, 1, 1, 1};                          // multiplies the texel; alpha included
  Vec4 clip{0, 0, 0, 0};    // scissor x, y, w, h in window pixels; w == 0: no clipping
  bool alpha_only = false;  // glyph atlases: the texel's red channel is coverage, colour from `color`
  // Outlined text (alpha_only, outline.a > 0): the texture is a page of two values a texel, the glyph's
  // coverage (red) and its outline's beneath it (green), drawn in the outline's colour; the quad reaches past
  // the glyph by the outline's width.
  Color outline{0, 0, 0, 0};
  const void* owner =
      nullptr;  // the UI element that drew it (layout checks and tools; the renderer ignores it)
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  void clear() { quads.clear(); }
};

}  // namespace qe
