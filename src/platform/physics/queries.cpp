// Scene queries (overlap tests) and the explosion law.
#include <algorithm>
#include <cmath>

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

// Whether the shape, placed at `pose`, touches the sphere as Bullet's closest-point test measures it: a box
// is its core (the half extents less the collision margin) grown by the margin, so that its edges and corners
// are rounded; a sphere is its centre grown by its radius. Touching counts. Worked out as Bullet's own
// closed forms work it out (a square root, then the gap), so that a sphere just touching is answered alike.
// Other shapes: unknown (-1).
int touches(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
            btScalar radius) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      const btVector3& core = box.getHalfExtentsWithoutMargin();
      const btVector3 local = pose.invXform(centre);
      btVector3 closest = local;
      closest.setMin(core);
      closest.setMax(-core);
      const btScalar d2 = (local - closest).length2();
      return d2 <= SIMD_EPSILON || std::sqrt(d2) - (radius + box.getMargin()) <= 0;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      return (centre - pose.getOrigin()).length() - (radius + r) <= 0;
    }
    case EMPTY_SHAPE_PROXYTYPE:
      return 0;
    default:
      return -1;
  }
}

// Bullet's contact test of the probe, with the narrowphase of boxes and spheres (and compounds of them) done
// by `touches`: the same colliders of the broadphase, filtered the same way.
void exact_contacts(const btCollisionWorld& world, btCollisionObject& probe, OverlapHits& hits) {
  const btVector3& centre = probe.getWorldTransform().getOrigin();
  const btScalar radius = static_cast<const btSphereShape*>(probe.getCollisionShape())->getRadius();
  btVector3 lo, hi;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), lo, hi);
  struct Near : btBroadphaseAabbCallback {
    std::vector<btBroadphaseProxy*> found;
    bool process(const btBroadphaseProxy* proxy) override {
      found.push_back(const_cast<btBroadphaseProxy*>(proxy));
      return true;
    }
  } near;
  const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(lo, hi, near);
  btManifoldPoint touching(centre, centre, btVector3(0, 1, 0), 0);  // distance 0: the callback keeps it
  for (btBroadphaseProxy* proxy : near.found) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == &probe || !hits.needsCollision(proxy)) continue;
    const btCollisionShape& shape = *o->getCollisionShape();
    const btCollisionObjectWrapper probe_side(nullptr, probe.getCollisionShape(), &probe,
                                              probe.getWorldTransform(), -1, -1);
    auto report = [&](const btCollisionShape& part, const btTransform& pose, int child) {
      const int t = touches(part, pose, centre, radius);
      if (t < 0) return false;
      const btCollisionObjectWrapper other(nullptr, &part, o, pose, -1, child);
      if (t > 0) hits.addSingleResult(touching, &probe_side, -1, -1, &other, -1, child);
      return true;
    };
    bool known = true;
    if (shape.isCompound()) {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      for (int i = 0; i < compound.getNumChildShapes() && known; ++i)
        known = touches(*compound.getChildShape(i), o->getWorldTransform() * compound.getChildTransform(i),
                        centre, radius) >= 0;
      for (int i = 0; known && i < compound.getNumChildShapes(); ++i)
        report(*compound.getChildShape(i), o->getWorldTransform() * compound.getChildTransform(i), i);
    } else {
      known = report(shape, o->getWorldTransform(), -1);
    }
    if (known) continue;
    // A shape of another kind: Bullet's own test of this pair.
    struct One : btCollisionWorld::ContactResultCallback {
      OverlapHits& hits;
      explicit One(OverlapHits& h) : hits(h) {}
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int pa, int ia,
                               const btCollisionObjectWrapper* b, int pb, int ib) override {
        return hits.addSingleResult(cp, a, pa, ia, b, pb, ib);
      }
    } one(hits);
    const_cast<btCollisionWorld&>(world).contactPairTest(&probe, const_cast<btCollisionObject*>(o), one);
  }
}

}  // namespace

void PhysicsWorld::set_exact_queries(bool on) {
  impl_->exact_queries = on;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& centre, float radius, uint32_t layer_mask) {
  Impl& w = *impl_;
  // Moves made since the last step count: the query sees the scene as the game left it.
  w.sync_in();
  btSphereShape shape(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));
  // What the query meets must be in Bullet: the waiting colliders within its bounds (the broadphase looks no
  // further). The others keep waiting: a crash's query beside a stretch of road just laid would otherwise put
  // the whole stretch in at once.
  btVector3 lo, hi;
  shape.getAabb(probe.getWorldTransform(), lo, hi);
  w.enter_waiting_in(lo, hi);
  probe.setUserIndex(kFlagProbe);
  OverlapHits hits(w, probe, layer_mask);
  if (w.exact_queries)
    exact_contacts(w.world, probe, hits);
  else
    w.world.contactTest(&probe, hits);
  w.debris.overlapping(to_bt(centre), shape.getRadius(), [&](BodyProxy& b) {
    if (layer_mask & (1u << b.parts[0]->layer)) hits.found.push_back(b.parts[0]);
  });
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
