#pragma once
// The rect of a UI element inside its parent's rect, in reference pixels. The anchors pick a point or a
// stretch of the parent's rect (0..1 on each axis); size_delta is what the rect adds to the anchors' stretch
// (its whole size when both anchors are the same point); anchored_position moves the pivot away from the
// anchors' point (the anchors' stretch sampled at the pivot). The object's Transform local scale and z
// rotation apply around the pivot; its Transform position is not used for UI elements.
#include "platform/scene/component.h"
#include "platform/ui/ui_geometry.h"

namespace qe {

class RectTransform final : public Component {
 public:
  static void describe(TypeBuilder<RectTransform>& t);
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0, 0};
  Vec2 size_delta{100, 100};

  // Fills the parent's rect.
  void stretch();
  // The rect's size as of the last layout (reference pixels).
  Vec2 rect_size() const { return rect_size_; }

 private:
  friend class UiLayout;
  Vec2 rect_size_{0};
};

// Where a rect sits in its parent's rect: the pivot's position and the rect's size, in the parent's space.
struct RectPlacement {
  Vec2 pivot_position{0};
  Vec2 size{0};
};
RectPlacement place_rect(const UiRect& parent, const RectTransform& r);

// The element's own rect around its pivot (the pivot is the origin of the element's space).
inline UiRect local_rect(Vec2 size, Vec2 pivot) {
  return {-pivot * size, (Vec2(1.0f) - pivot) * size};
}

}  // namespace qe
