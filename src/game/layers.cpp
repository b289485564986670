/*
 * Switches off the sweeper's two unwanted layer pairs and leaves the other pairs untouched.
 */
#include "game/layers.h"

#include "platform/physics/physics_world.h"

namespace quillane::layer {

void set_collision_matrix(qe::PhysicsWorld& physics) {
  physics.set_layers_collide(kSweeper, kBall, false);
  physics.set_layers_collide(kSweeper, kBurst, false);
}

}  // namespace quillane::layer
