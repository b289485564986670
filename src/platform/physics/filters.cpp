/*
 * Decides which pairs of Bullet objects get tested: PairFilter when the broadphase forms a pair,
 * Dispatcher before its contacts are computed. Both read the flags in the user index and the proxy
 * behind the user pointer.
 */
#include "platform/physics/bullet_world.h"

namespace qe::detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (!((a->getUserIndex() | b->getUserIndex()) & (kFlagDynamic | kFlagTrigger))) return false;
  const Proxy* pa = proxy_of(a);
  const Proxy* pb = proxy_of(b);
  // Colliders of one body never pair with each other. The null check matters: two static objects
  // both have a null owner and would otherwise compare as equal.
  return !(pa && pb && pa->owner && pa->owner == pb->owner);
}

bool Dispatcher::moved(const btCollisionObject* o) const {
  const Proxy* p = proxy_of(o);
  return p && p->moved_step == step_;
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  const int fa = a->getUserIndex(), fb = b->getUserIndex();
  if ((fa | fb) & kFlagProbe) return true;
  if ((fa | fb) & kFlagTrigger) return false;
  const bool da = fa & kFlagDynamic, db = fb & kFlagDynamic;
  if (!da && !db) return moved(a) || moved(b);
  // A static collider moved into a sleeping body wakes it (Bullet leaves bodies asleep for static moves).
  if (!da && moved(a)) const_cast<btCollisionObject*>(b)->activate();
  // Must come before the base call, which rejects a pair when both objects are asleep.
  if (!db && moved(b)) const_cast<btCollisionObject*>(a)->activate();
  return btCollisionDispatcher::needsCollision(a, b);
}

ContactPair make_pair(ColliderProxy* x, ColliderProxy* y, bool touching) {
  // Serials 7 and 3 give a = 3, b = 7 whichever comes first, so a pair has one form.
  return x->serial < y->serial ? ContactPair{x, y, touching} : ContactPair{y, x, touching};
}

}  // namespace qe::detail
