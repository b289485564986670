#pragma once
// Objects placed relative to the ball or another reference: the blob shadow, the trigger carrier behind the
// ball, and a general smoothed follow camera.
#include "platform/scene/component.h"

namespace quillane {

// Keeps a shadow under the ball: the ball's x and z, its own height.
class FollowShadow : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<FollowShadow>& t);
  qe::ObjectRef Player;
  void update() override;
  void late_update() override;
};

// Keeps its object level with `plane1` along the road while a run is on, in physics steps.
class Destroy_speed : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Destroy_speed>& t);
  qe::ObjectRef plane1;
  void fixed_update() override;
};

// Chases a target plus an offset, with x scaled to 0.625 and the height held between its start and one above.
class CameraFollow : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<CameraFollow>& t);
  qe::ObjectRef player;
  qe::Vec3 offSet{0};

  void awake() override;
  void late_update() override;
  void FollowPlayer(qe::ObjectRef target);
  void ResetCamera();
  static float ReMap(float value, float from1, float to1, float from2, float to2);

 private:
  qe::Vec3 newPos{0};
  qe::Vec3 initialPosition{0};
};

}  // namespace quillane
