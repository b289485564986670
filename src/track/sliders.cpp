#include "track/sliders.h"

#include "platform/scene/registry.h"

#include "platform/scene/world.h"

namespace quillane {

namespace {

bool draw_direction() {
  return qe::track_random().range(0, 2) == 0;
}

// One frame's slide along the object's own right axis, then the turn at the limits (it shows next frame).
void slide(qe::Transform& t, float speed, bool& dirRight, float bound) {
  const float step = speed * qe::time().delta();
  t.translate_local(qe::Vec3(dirRight ? step : -step, 0, 0));
  const float x = t.position().x;
  if (x >= bound) dirRight = false;
  if (x <= -bound) dirRight = true;
}

}  // namespace

void Cube_Movement::start() {
  speed = 10;
  dirRight = draw_direction();
}

void Cube_Movement::update() {
  slide(transform(), speed, dirRight, kBound);
}

void SmallCube_Movement::start() {
  dirRight = draw_direction();
}

void SmallCube_Movement::update() {
  speed = float(qe::track_random().range(4, 7));
  slide(transform(), speed, dirRight, kBound);
}

void Cube_Movement::describe(qe::TypeBuilder<Cube_Movement>& t) {
  t.field("speed", &Cube_Movement::speed);
  t.field("dirRight", &Cube_Movement::dirRight);
}

}  // namespace quillane
