#pragma once
// A horizontal slider. A touch that begins on it belongs to it for the finger's whole life, and the value
// follows the finger across the slider's rect: the left edge is min_value, the right edge max_value, and a
// finger beyond an edge holds the value at that end. `handle` (optional) is a child placed at the value's
// point along the rect; `fill` (optional) is a child stretched from the left edge to it. Listeners hear every
// change of the value, whether from a finger or from code.
#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/not_copied.h"

namespace qe {

class Slider final : public Component {
 public:
  static void describe(TypeBuilder<Slider>& t);
  float min_value = 0;
  float max_value = 1;
  float value = 0;
  bool interactable = true;
  ObjectRef handle;
  ObjectRef fill;

  void start() override;
  // Clamps to the range, moves the handle and the fill, and tells the listeners when the value changed.
  void set_value(float v);
  // 0 at min_value, 1 at max_value.
  float fraction() const;
  void add_listener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  bool dragging() const { return dragging_; }

  // Driven by the UI system: the finger is at `fraction` of the way from the left edge to the right one.
  void drag_to(float fraction);
  void end_drag() { dragging_ = false; }

 private:
  void place_parts();
  // A copy has the original's settings but neither its code listeners nor its finger.
  NotCopied<std::vector<std::function<void(float)>>> listeners_;
  NotCopied<bool> dragging_;
};

}  // namespace qe
