#pragma once
// The rigid-body layer: Rigidbody, BoxCollider, SphereCollider and the PhysicsWorld subsystem. The only code
// that includes Bullet is inside this folder; these headers expose none of it.
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/registry.h"

namespace qe {

// Registers Rigidbody, BoxCollider and SphereCollider with their scene fields.
void register_physics_types(Registry& registry);

}  // namespace qe
