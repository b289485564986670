#pragma once
// The root of a UI tree. The screens are designed for a portrait phone of `reference_resolution` (1080 x
// 1920) reference pixels. The rule that fits it to the window: scale = min(window_w / 1080, window_h / 1920),
// so the whole reference area is always on screen, centred; the canvas itself covers the whole window (on a
// window of another shape it is wider or taller than 1080 x 1920 in reference pixels), so elements anchored
// to an edge sit on the real screen edge and centred elements stay centred. Canvases draw by sort_order
// (higher on top; equal ones in creation order); a Canvas below another canvas's object is an ordinary
// element of that tree.
#include "platform/scene/component.h"

namespace qe {

class Canvas final : public Component {
 public:
  static void describe(TypeBuilder<Canvas>& t);
  Vec2 reference_resolution{1080, 1920};
  int sort_order = 0;

  // Window pixels per reference pixel.
  static float scale_for(Vec2 reference, Vec2 window);
};

}  // namespace qe
