#pragma once
// Internal: exact overlap of two box or sphere shapes placed in the world. Triggers use it instead of
// Bullet's contact manifolds: a trigger only needs "inside or not", and this costs a few dozen instructions
// per pair.
#include <btBulletDynamicsCommon.h>

namespace qe::detail {

struct PlacedShape {
  btTransform pose;
  btVector3 half{0, 0, 0};  // a box's half extents
  btScalar radius = 0;      // a sphere's radius
  bool sphere = false;
};

PlacedShape place(const btCollisionShape& shape, const btTransform& pose);
// True when the shapes share volume (shapes that only touch do not overlap).
bool overlaps(const PlacedShape& a, const PlacedShape& b);

}  // namespace qe::detail
