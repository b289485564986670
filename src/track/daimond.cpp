/*
 * Turns the object by speed times the smoothed frame time, so the rate does not hang on the frame
 * rate: a frame of 0.02 s adds 2 degrees.
 */
#include "track/daimond.h"

#include "platform/scene/registry.h"

#include "game/run_flags.h"
#include "platform/scene/world.h"

namespace quillane {

bool Daimond_Rotate::rotet = true;

void Daimond_Rotate::update() {
  if (!rotet || !run_flags::game_starting) return;
  transform().rotate_local(qe::Vec3(0, 0, speed * qe::time().smooth_delta()));
}

void Daimond_Rotate::describe(qe::TypeBuilder<Daimond_Rotate>& t) {
  t.statics([] { return qe::Json{{"rotet", Daimond_Rotate::rotet}}; }, [] { Daimond_Rotate::rotet = true; });
}

}  // namespace quillane
