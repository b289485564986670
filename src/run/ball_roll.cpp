/*
 * Rolls the ball from its own horizontal movement since the last frame; start() primes last_ so
 * the first update sees no false jump.
 */
#include "run/ball_roll.h"

#include <cmath>

#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "run/ui_manager.h"

namespace quillane {

float BallRoll::shown_turn(float turn, float max_turn) {
  // With both values 1.1 this gives 1.1 * tanh(1), about 0.84.
  return max_turn > 0 ? max_turn * std::tanh(turn / max_turn) : turn;
}

void BallRoll::start() {
  last_ = transform().position();
}

void BallRoll::update() {
  const qe::Vec3 now = transform().position();
  qe::Vec3 moved = now - last_;
  // Stored before the early returns, so movement during a hold is not rolled afterwards.
  last_ = now;
  if (!UI_Manager::GameStarting || qe::time().held() || radius <= 0) return;
  moved.y = 0;
  const float distance = glm::length(moved);
  // A jump of the whole scene (a restart, a placed ball) is not a roll.
  if (distance < 1e-5f || distance > 20.0f) return;
  // Movement along +z gives the axis +x.
  const qe::Vec3 axis = glm::cross(qe::Vec3(0, 1, 0), moved / distance);
  const float turn = shown_turn(distance / radius, max_turn);
  transform().set_rotation(glm::normalize(glm::angleAxis(turn, axis) * transform().rotation()));
}

void BallRoll::describe(qe::TypeBuilder<BallRoll>& t) {
  t.field("radius", &BallRoll::radius).range(0.01, 100);
  t.field("max_turn", &BallRoll::max_turn).range(0, 3);
}

}  // namespace quillane
