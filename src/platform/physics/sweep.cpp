// The swept test along a teleport: a body whose Transform was written jumps from its old pose to the new one;
// the first solid collider in the way (that it was not already touching) is reported as a collision begin,
// even if the step alone would have jumped over it. The jump itself is not stopped: the game decides what a
// hit means.
#include <algorithm>

#include "platform/physics/bullet_world.h"

namespace qe {

using namespace detail;

namespace {

// Hits whose surface faces the move less than this (cosine) are faces the body slides along or leaves, like
// the road under the ball, not obstacles.
constexpr btScalar kHeadOn = 0.25f;

struct TeleportSweep : btCollisionWorld::ClosestConvexResultCallback {
  TeleportSweep(const PhysicsWorld::Impl& w, const BodyProxy& b, ColliderProxy& part, const btVector3& from,
                const btVector3& to)
      : ClosestConvexResultCallback(from, to), w(w), b(b), part(part), dir((to - from).normalized()) {
    m_collisionFilterGroup = b.body->getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = b.body->getBroadphaseHandle()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == b.body || !o->hasContactResponse()) return false;  // itself and triggers
    if (!ConvexResultCallback::needsCollision(proxy)) return false;
    if (!w.filter.needBroadphaseCollision(proxy, b.body->getBroadphaseHandle())) return false;
    // A collider it already touches is never reported (addSingleResult): it is passed by before its time of
    // impact is sought, which along the road the ball rolls on takes dozens of closest-point searches. Only a
    // body of several parts says which part was met by the hit itself.
    const Proxy* p = proxy_of(o);
    if (!p || (p->is_body && static_cast<const BodyProxy*>(p)->compound)) return true;
    const ColliderProxy* other = w.collider_of(o, -1);
    return other && !other->left && !touches(other);
  }

  bool touches(const ColliderProxy* other) const {
    const ContactPair key = make_pair(&part, const_cast<ColliderProxy*>(other), true);
    return std::binary_search(w.touching.begin(), w.touching.end(), key);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    const btVector3 n = normal_in_world
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) > -kHeadOn) return m_closestHitFraction;
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* other = w.collider_of(r.m_hitCollisionObject, child);
    if (!other || other->left) return m_closestHitFraction;
    const ContactPair key = make_pair(&part, other, true);
    if (std::binary_search(w.touching.begin(), w.touching.end(), key)) return m_closestHitFraction;
    hit = other;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }

  const PhysicsWorld::Impl& w;
  const BodyProxy& b;
  ColliderProxy& part;
  btVector3 dir;
  ColliderProxy* hit = nullptr;
};

}  // namespace

void PhysicsWorld::Impl::sweep(BodyProxy& b, const btTransform& from, const btTransform& to) {
  for (ColliderProxy* part : b.parts) {
    const btTransform f = from * part->local, t = to * part->local;
    // What the jump passes through must be in Bullet.
    btVector3 lo, hi, tlo, thi;
    part->shape->getAabb(f, lo, hi);
    part->shape->getAabb(t, tlo, thi);
    lo.setMin(tlo);
    hi.setMax(thi);
    enter_waiting_in(lo, hi);
    TeleportSweep cb(*this, b, *part, f.getOrigin(), t.getOrigin());
    world.convexSweepTest(static_cast<const btConvexShape*>(part->shape), f, t, cb);
    if (cb.hit) sweep_hits.push_back(make_pair(part, cb.hit, true));
  }
}

}  // namespace qe
