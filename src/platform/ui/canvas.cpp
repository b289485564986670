/*
 * Computes the factor that fits a reference area into the window and registers the canvas's scene
 * fields.
 */
#include "platform/ui/canvas.h"

#include "platform/scene/registry.h"

#include <algorithm>

namespace qe {

float Canvas::scale_for(Vec2 reference, Vec2 window) {
  // Guards the divisions: a zero or negative side, as a window may briefly have, gives a scale of
  // 1.
  if (reference.x <= 0 || reference.y <= 0 || window.x <= 0 || window.y <= 0) return 1.0f;
  // The tighter side decides: 1080 x 1920 in a 540 x 1920 window gives min(0.5, 1) = 0.5.
  return std::min(window.x / reference.x, window.y / reference.y);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("reference_resolution", &Canvas::reference_resolution);
  t.field("sort_order", &Canvas::sort_order);
}

}  // namespace qe
