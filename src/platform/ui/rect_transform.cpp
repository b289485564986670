/*
 * Works out a UI rect from its parent's rect, anchors, pivot and size, and registers those
 * settings as named fields.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/registry.h"

namespace qe {

void RectTransform::stretch() {
  anchor_min = Vec2(0);
  anchor_max = Vec2(1);
  anchored_position = Vec2(0);
  size_delta = Vec2(0);
}

RectPlacement place_rect(const UiRect& parent, const RectTransform& r) {
  const Vec2 psize = parent.size();
  const Vec2 a0 = parent.min + r.anchor_min * psize;
  const Vec2 a1 = parent.min + r.anchor_max * psize;
  RectPlacement p;
  p.size = (a1 - a0) + r.size_delta;
  // On one axis, a parent from 0 to 200 with anchors 0 and 1, pivot 0.5 and size_delta -20 gives
  // size 180 and a pivot at 100.
  p.pivot_position = a0 + (a1 - a0) * r.pivot + r.anchored_position;
  return p;
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.field("anchor_min", &RectTransform::anchor_min);
  t.field("anchor_max", &RectTransform::anchor_max);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchored_position", &RectTransform::anchored_position);
  t.field("size_delta", &RectTransform::size_delta);
}

}  // namespace qe
