/*
 * Holds a value between two ends and shows it through the anchors of an optional handle and fill.
 * A finger's position comes in through drag_to(), which turns it into a value and hands it to
 * set_value(), the route code takes too. set_value() clamps, moves the parts and then calls the
 * listeners.
 */
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/scene/registry.h"
#include "platform/ui/rect_transform.h"

namespace qe {

void Slider::start() {
  // std::clamp needs its bounds in order, and min_value may be the larger one. Listeners are not
  // told of this first clamp.
  value = std::clamp(value, std::min(min_value, max_value), std::max(min_value, max_value));
  place_parts();
}

float Slider::fraction() const {
  const float span = max_value - min_value;
  // Works for a reversed range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return span == 0 ? 0.0f : std::clamp((value - min_value) / span, 0.0f, 1.0f);
}

void Slider::set_value(float v) {
  v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
  const bool changed = v != value;
  value = v;
  // Done even for an unchanged value, since the ends may have moved.
  place_parts();
  if (!changed) return;
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](value);
}

void Slider::drag_to(float f) {
  dragging_ = true;
  set_value(min_value + std::clamp(f, 0.0f, 1.0f) * (max_value - min_value));
}

void Slider::place_parts() {
  const float f = fraction();
  if (GameObject* h = handle.get())
    if (auto* r = h->get_component<RectTransform>()) {
      r->anchor_min.x = f;
      r->anchor_max.x = f;
    }
  if (GameObject* b = fill.get())
    if (auto* r = b->get_component<RectTransform>()) {
      r->anchor_min.x = 0;
      r->anchor_max.x = f;
    }
}

void Slider::describe(TypeBuilder<Slider>& t) {
  t.field("min_value", &Slider::min_value);
  t.field("max_value", &Slider::max_value);
  t.field("value", &Slider::value);
  t.field("interactable", &Slider::interactable);
  t.field("handle", &Slider::handle).optional();
  t.field("fill", &Slider::fill).optional();
}

}  // namespace qe
