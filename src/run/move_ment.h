#pragma once
// Drives the ball along the road: the speed ramp, the forward motion, jump pads, diamonds hit head-on.
#include <memory>

#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"

namespace quillane {

class MoveMent : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<MoveMent>& t);
  static qe::Ref<MoveMent> Instance;
  // A pad's throw: up by kJumpKick at the touch, down by kPullDown kPullDownDelay seconds later (units/s).
  static constexpr float kJumpKick = 34, kPullDown = 70, kPullDownDelay = 0.25f;

  float speed = 100;
  qe::ObjectRef trail;
  qe::Ref<qe::Rigidbody> Rigid;
  qe::Ref<qe::MeshRenderer> mat;

  void awake() override;
  void start() override;
  void update() override;
  void fixed_update() override;
  void on_collision_enter(const qe::Collision& c) override;

  void changeMatrial(std::shared_ptr<qe::Texture> texture);
  void ShowAds();

 private:
  void Jumping();
  qe::Routine reverseJump();
  qe::Routine Trail_Back();
};

}  // namespace quillane
