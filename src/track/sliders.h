#pragma once
// Hazards that slide across the road and turn back at fixed x limits. They slide whether or not a run is on,
// and nothing clamps them: one may stand past its limit by up to one frame's move before it turns.
#include "platform/scene/component.h"

namespace quillane {

// At 10 units/s between x = -7 and 7 (the scene's speed is replaced before the first frame).
class Cube_Movement : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Cube_Movement>& t);
  static constexpr float kBound = 7;
  float speed = 0;
  bool dirRight = false;
  void start() override;
  void update() override;
};

// At 4, 5 or 6 units/s, drawn anew every frame, between x = -5 and 5.
class SmallCube_Movement : public qe::Component {
 public:
  static constexpr float kBound = 5;
  void start() override;
  void update() override;
  float current_speed() const { return speed; }
  bool moving_right() const { return dirRight; }

 private:
  float speed = 0;
  bool dirRight = false;
};

}  // namespace quillane
