/*
 * Each component here sets its object's position from another object's. FollowShadow matches the
 * ball's z in update, then its x and z in late_update; Destroy_speed copies z alone, and only
 * while a run is on. CameraFollow eases towards its target, using the height awake() stored as
 * both its lower limit and its reset position.
 */
#include "run/followers.h"

#include "platform/scene/registry.h"

#include <algorithm>

#include "platform/scene/world.h"
#include "run/ui_manager.h"

namespace quillane {

void FollowShadow::update() {
  qe::Transform& t = transform();
  const qe::Vec3 p = t.position();
  t.set_position(qe::Vec3(p.x, p.y, Player->transform().position().z));
}

void FollowShadow::late_update() {
  qe::Transform& t = transform();
  const qe::Vec3 ball = Player->transform().position();
  t.set_position(qe::Vec3(ball.x, t.position().y, ball.z));
}

void Destroy_speed::fixed_update() {
  if (!UI_Manager::GameStarting) return;
  qe::Transform& t = transform();
  const qe::Vec3 p = t.position();
  t.set_position(qe::Vec3(p.x, p.y, plane1->transform().position().z));
}

void CameraFollow::awake() {
  initialPosition = transform().position();
}

// Linear and unclamped: with -4..4 mapped to -2.5..2.5, an x of 4 gives 2.5 and an x of 8 gives 5.
// from1 and to1 must differ, as their difference is the divisor.
float CameraFollow::ReMap(float value, float from1, float to1, float from2, float to2) {
  return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
}

void CameraFollow::late_update() {
  qe::GameObject* target = player.get();
  if (!target || target->destroyed()) return;
  const qe::Vec3 s = target->transform().position() + offSet;
  newPos = qe::Vec3(ReMap(s.x, -4, 4, -2.5f, 2.5f), std::clamp(s.y, initialPosition.y, initialPosition.y + 1),
                    s.z);
  // The share of the remaining gap closed this frame: about 0.17 at 60 frames a second. The clamp
  // makes a frame of 0.1 s or longer land on the target instead of overshooting it.
  const float k = std::clamp(qe::time().delta() * 10.0f, 0.0f, 1.0f);
  qe::Transform& t = transform();
  t.set_position(t.position() + (newPos - t.position()) * k);
}

void CameraFollow::FollowPlayer(qe::ObjectRef target) {
  player = target;
  ResetCamera();
}

void CameraFollow::ResetCamera() {
  transform().set_position(initialPosition);
}

void FollowShadow::describe(qe::TypeBuilder<FollowShadow>& t) {
  t.field("Player", &FollowShadow::Player);
}

void Destroy_speed::describe(qe::TypeBuilder<Destroy_speed>& t) {
  t.field("plane1", &Destroy_speed::plane1);
}

void CameraFollow::describe(qe::TypeBuilder<CameraFollow>& t) {
  t.field("player", &CameraFollow::player).optional();
  t.field("offSet", &CameraFollow::offSet);
  t.op("ResetCamera", &CameraFollow::ResetCamera);
}

}  // namespace quillane
