// Scene queries (overlap tests) and the explosion law.
#include <algorithm>

#include "platform/physics/bullet_world.h"
#include "platform/physics/convert.h"

namespace qe {

using namespace detail;

namespace {

struct OverlapHits : btCollisionWorld::ContactResultCallback {
  OverlapHits(const PhysicsWorld::Impl& w, const btCollisionObject& probe, uint32_t mask)
      : w(w), probe(probe), mask(mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // A coarse test on the whole Bullet object; addSingleResult checks the layer of the collider
    // actually hit.
    return (uint32_t(proxy->m_collisionFilterGroup) & mask) != 0;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports points where the shapes are still slightly apart; a positive distance is
    // such a gap.
    if (cp.getDistance() > 0) return 0;
    const bool probe_first = w0->getCollisionObject() == &probe;
    // The probe can be on either side of the result. The child index goes along so that a hit on a
    // body's compound shape leads to the one collider that was met.
    ColliderProxy* c = probe_first ? w.collider_of(w1->getCollisionObject(), i1)
                                   : w.collider_of(w0->getCollisionObject(), i0);
    if (c && (mask & (1u << c->layer))) found.push_back(c);
    return 0;
  }

  const PhysicsWorld::Impl& w;
  const btCollisionObject& probe;
  uint32_t mask;
  std::vector<ColliderProxy*> found;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& centre, float radius, uint32_t layer_mask) {
  Impl& w = *impl_;
  // Moves made since the last step count: the query sees the scene as the game left it.
  w.sync_in();
  w.enter_all_waiting();  // what the query meets must be in Bullet
  // A zero or negative radius becomes a tiny sphere, which stands in for a point.
  btSphereShape shape(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));
  probe.setUserIndex(kFlagProbe);
  OverlapHits hits(w, probe, layer_mask);
  w.world.contactTest(&probe, hits);
  // Loose pieces are not in Bullet's world, so contactTest cannot find them; each has a single
  // collider, parts[0].
  w.debris.overlapping(to_bt(centre), shape.getRadius(), [&](BodyProxy& b) {
    if (layer_mask & (1u << b.parts[0]->layer)) hits.found.push_back(b.parts[0]);
  });
  // One collider can be found several times, once per contact point. Sorting by serial gives
  // creation order and also puts the repeats side by side, which std::unique needs.
  std::sort(hits.found.begin(), hits.found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
  hits.found.erase(std::unique(hits.found.begin(), hits.found.end()), hits.found.end());
  std::vector<Collider*> out;
  out.reserve(hits.found.size());
  for (ColliderProxy* p : hits.found) out.push_back(p->collider);
  return out;
}

Vec3 explosion_force(const Vec3& body_centre, float force, const Vec3& centre, float radius,
                     float upward_modifier) {
  // Written as a negation so that a NaN radius also gives no force.
  if (!(radius > 0)) return Vec3(0);
  const float d = glm::length(body_centre - centre);
  if (!(d < radius)) return Vec3(0);
  // Only the direction uses the lowered centre; the falloff uses the real one. With force 100,
  // radius 4, modifier 2 and a body 2 to the side, the direction is (2, 2) normalised and the
  // strength 50, so about 35 sideways and 35 up.
  Vec3 dir = body_centre - (centre - Vec3(0, upward_modifier, 0));
  const float len = glm::length(dir);
  // A body exactly on the lowered centre has no direction to normalise and is pushed straight up.
  dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
  return dir * (force * (1 - d / radius));
}

void PhysicsWorld::add_explosion_force(Rigidbody& body, float force, const Vec3& centre, float radius,
                                       float upward_modifier) {
  body.add_explosion_force(force, centre, radius, upward_modifier);
}

}  // namespace qe
