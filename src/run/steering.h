#pragma once
// Steering sensitivity. A drag is measured in pixels of the UI's 1080 x 1920 reference screen, so the same
// finger movement steers the same on every screen (on a 1080-wide phone one reference pixel is one screen
// pixel). The player scales the standard steering from half to twice; the choice is stored as its own
// preference, "Steering", in percent of the standard.
#include "platform/scene/component.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace quillane::steering {

inline constexpr const char* kKey = "Steering";
inline constexpr int kLeast = 50, kStandard = 100, kMost = 200;  // percent

// The stored sensitivity as a factor (1 is the standard); a stored value out of range is held to the range.
float factor();
// Stores a factor, rounded to whole percent and held to the range; returns the stored percent.
int store(float factor);
// A drag of `screen_dx` screen pixels in reference pixels.
float reference_pixels(float screen_dx);

}  // namespace quillane::steering

namespace quillane {

// The settings screen's sensitivity slider: shows the stored choice, stores each change and names it in
// `Value` ("100%").
class SteeringSetting : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<SteeringSetting>& t);
  qe::Ref<qe::Slider> slider;
  qe::Ref<qe::Text> Value;

  void start() override;

 private:
  void show(int percent);
};

}  // namespace quillane
