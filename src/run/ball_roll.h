#pragma once
// The run's ball turns as it rolls: each frame it turns about the axis across its path by the distance it
// covered over its radius, so it rolls forward with the road and sideways with the steering. A true roll at
// 110 units a second is about 210 degrees a frame, which the eye reads as turning backwards; the turn a frame
// therefore eases toward `max_turn` (radians) as the speed climbs: it still grows with the speed, and never
// reaches the point where it seems to run backwards.
#include "platform/scene/component.h"

namespace quillane {

class BallRoll : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<BallRoll>& t);
  float radius = 0.5f;
  float max_turn = 1.1f;

  void start() override;
  void update() override;

  // The turn shown for a true turn of `turn` radians in one frame.
  static float shown_turn(float turn, float max_turn);

 private:
  qe::Vec3 last_{0};
};

}  // namespace quillane
