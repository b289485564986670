/*
 * Keeps the steering choice as a whole percentage in preferences and hands it out as a factor,
 * with the slider working in factors too. Both reading and writing clamp to the same limits, so
 * callers get a factor from 0.5 to 2.
 */
#include "run/steering.h"

#include <algorithm>
#include <cmath>

#include "game/ui_text.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"

namespace quillane::steering {

// A stored 300 is held to 200 and gives 2.0; with nothing stored the result is 1.
float factor() {
  return float(std::clamp(qe::prefs().get_int(kKey, kStandard), kLeast, kMost)) / float(kStandard);
}

int store(float f) {
  // Rounded before clamping: 0.754 becomes 75, and 2.3 becomes 230 and then 200.
  const int percent = std::clamp(int(std::lround(f * float(kStandard))), kLeast, kMost);
  qe::prefs().set_int(kKey, percent);
  return percent;
}

float reference_pixels(float screen_dx) {
  const qe::Input& in = qe::input();
  const float scale = qe::Canvas::scale_for(
      qe::Vec2(1080, 1920),
      qe::Vec2(float(std::max(1, in.screen_width())), float(std::max(1, in.screen_height()))));
  return scale > 0 ? screen_dx / scale : screen_dx;
}

}  // namespace quillane::steering

namespace quillane {

void SteeringSetting::start() {
  qe::Slider* s = slider.get();
  s->min_value = float(steering::kLeast) / float(steering::kStandard);
  s->max_value = float(steering::kMost) / float(steering::kStandard);
  // Set before the listener is added, so opening the screen does not go through the storing path;
  // the label is therefore filled by hand.
  s->set_value(steering::factor());
  show(int(std::lround(steering::factor() * float(steering::kStandard))));
  s->add_listener([self = qe::Ref<SteeringSetting>(this)](float v) {
    // The choice is stored even if the component has gone; only the label needs it alive.
    const int percent = steering::store(v);
    if (SteeringSetting* me = self.get()) me->show(percent);
  });
}

void SteeringSetting::show(int percent) {
  set_text(Value, std::to_string(percent) + "%");
}

void SteeringSetting::describe(qe::TypeBuilder<SteeringSetting>& t) {
  t.field("slider", &SteeringSetting::slider);
  t.field("Value", &SteeringSetting::Value);
}

}  // namespace quillane
