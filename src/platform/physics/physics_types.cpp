/*
 * Makes the three physics component types known to the registry by name.
 */
#include "platform/physics/physics.h"

namespace qe {

void register_physics_types(Registry& r) {
  r.add<Rigidbody>("Rigidbody");
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
}

}  // namespace qe
