#pragma once
// The rigid-body layer: Rigidbody, BoxCollider, SphereCollider and the PhysicsWorld subsystem. The only code
// that includes Bullet is inside this folder; these headers expose none of it.
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/registry.h"

namespace qe {

// Named layers (a collider's `layer` field). Every pair of layers collides unless the matrix says otherwise.
namespace layer {
constexpr int kDefault = 0;  // road pieces, walls, hazards, pick-ups
constexpr int kBall = 1;     // the player's ball
constexpr int kBurst = 2;    // the spheres the ball bursts into when it crashes
constexpr int kSweeper = 3;  // the long trigger behind the ball that sees road pieces leave it; it ignores
                             // the ball and the burst spheres
constexpr int kCount = 32;
}  // namespace layer

// Registers Rigidbody, BoxCollider and SphereCollider with their scene fields.
void register_physics_types(Registry& registry);

}  // namespace qe
