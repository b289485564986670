// Contact and trigger events: the pairs in touch after a step are compared with the pairs of the step before.
#include <algorithm>

#include "platform/physics/bullet_world.h"
#include "platform/physics/overlap.h"

namespace qe {

using namespace detail;

namespace {
// Contact points closer than this count as touching. A pair already in touch stays so while Bullet keeps any
// contact point for it (up to its breaking distance, 2 cm), so a resting body does not report again and
// again.
constexpr btScalar kTouchSlop = 0.002f;

bool compound_part(const ColliderProxy& p) {
  return p.owner && !p.trigger && p.owner->compound;
}

void bounds(const ColliderProxy& p, btVector3& lo, btVector3& hi) {
  const btTransform t =
      p.uses_own() ? p.own->getWorldTransform() : p.owner->body->getWorldTransform() * p.local;
  p.shape->getAabb(t, lo, hi);
}

}  // namespace

// Bullet drops the contacts of a part of a multi-collider body as soon as the part's exact bounds stop
// overlapping (a body that settles after landing lifts by a few millimetres): such a pair stays in touch
// while the bounds are within the contact breaking distance.
bool PhysicsWorld::Impl::still_near(const ContactPair& t) const {
  if (t.trigger() || (!compound_part(*t.a) && !compound_part(*t.b))) return false;
  if (!t.a->in_world || !t.b->in_world || !t.a->shape || !t.b->shape) return false;
  btVector3 alo, ahi, blo, bhi;
  bounds(*t.a, alo, ahi);
  bounds(*t.b, blo, bhi);
  const btVector3 slack(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  return TestAabbAgainstAabb2(alo - slack, ahi + slack, blo, bhi);
}

ColliderProxy* PhysicsWorld::Impl::collider_of(const btCollisionObject* o, int child) const {
  Proxy* p = proxy_of(o);
  if (!p) return nullptr;
  if (!p->is_body) return static_cast<ColliderProxy*>(p);
  auto* b = static_cast<BodyProxy*>(p);
  if (b->parts.empty()) return nullptr;
  if (b->compound && child >= 0 && size_t(child) < b->parts.size()) return b->parts[size_t(child)];
  return b->parts[0];
}

// Exact overlap tests for the trigger pairs in which something moved this step (a moved static collider or
// trigger, a kinematic body, an awake dynamic body) or that are new.
void PhysicsWorld::Impl::update_triggers() {
  auto changed = [this](const btCollisionObject* o) {
    if (o->getUserIndex() & kFlagDynamic) return o->isActive();
    return proxy_of(o)->moved_step == step_index;
  };
  for (TriggerPair& t : trigger_pairs.pairs()) {
    if (!t.fresh && !changed(t.a) && !changed(t.b)) continue;
    t.fresh = false;
    const bool a_trigger = t.a->getUserIndex() & kFlagTrigger;
    const btCollisionObject* trig = a_trigger ? t.a : t.b;
    const btCollisionObject* other = a_trigger ? t.b : t.a;
    const PlacedShape zone = place(*trig->getCollisionShape(), trig->getWorldTransform());
    t.inside = 0;
    const Proxy* p = proxy_of(other);
    if (p->is_body) {
      const auto* b = static_cast<const BodyProxy*>(p);
      const size_t n = std::min<size_t>(b->parts.size(), 64);
      for (size_t i = 0; i < n; ++i) {
        const ColliderProxy& part = *b->parts[i];
        if (overlaps(zone, place(*part.shape, b->body->getWorldTransform() * part.local)))
          t.inside |= 1ull << i;
      }
    } else if (overlaps(zone, place(*other->getCollisionShape(), other->getWorldTransform()))) {
      t.inside = 1;
    }
  }
}

// Candidates from Bullet's contact manifolds, the trigger pairs and the teleport sweeps, sorted, one per
// pair.
void PhysicsWorld::Impl::collect_contacts() {
  candidates.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderProxy* a = collider_of(m->getBody0(), pt.m_index0);
      ColliderProxy* b = collider_of(m->getBody1(), pt.m_index1);
      if (a && b && a != b) candidates.push_back(make_pair(a, b, pt.getDistance() <= kTouchSlop));
    }
  }
  for (const TriggerPair& t : trigger_pairs.pairs()) {
    if (!t.inside) continue;
    const bool a_trigger = t.a->getUserIndex() & kFlagTrigger;
    ColliderProxy* zone = collider_of(a_trigger ? t.a : t.b, -1);
    const btCollisionObject* other = a_trigger ? t.b : t.a;
    for (uint64_t bits = t.inside; bits; bits &= bits - 1)
      if (ColliderProxy* c = collider_of(other, __builtin_ctzll(bits)))
        candidates.push_back(make_pair(zone, c, true));
  }
  candidates.insert(candidates.end(), sweep_hits.begin(), sweep_hits.end());
  sweep_hits.clear();
  std::sort(candidates.begin(), candidates.end());
  size_t out = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (out > 0 && candidates[out - 1].same(candidates[i]))
      candidates[out - 1].touching |= candidates[i].touching;
    else
      candidates[out++] = candidates[i];
  }
  candidates.resize(out);
}

// Begins and ends, in pair order. A pair Bullet still knows stays in touch; a new one must really touch.
void PhysicsWorld::Impl::diff_contacts() {
  events.clear();
  std::vector<ContactPair> now;
  now.reserve(candidates.size());
  size_t i = 0, j = 0;
  while (i < candidates.size() || j < touching.size()) {
    if (j == touching.size() || (i < candidates.size() && candidates[i] < touching[j])) {
      const ContactPair& c = candidates[i++];
      if (!c.touching) continue;
      now.push_back(c);
      events.push_back({c.trigger() ? EventKind::TriggerEnter : EventKind::CollisionEnter, c.a, c.b});
    } else if (i == candidates.size() || touching[j] < candidates[i]) {
      const ContactPair& t = touching[j++];
      if (still_near(t)) {
        now.push_back(t);
        continue;
      }
      if (t.trigger()) events.push_back({EventKind::TriggerExit, t.a, t.b});
    } else {
      now.push_back(candidates[i++]);
      ++j;
    }
  }
  touching.swap(now);
}

void PhysicsWorld::Impl::deliver_events() {
  for (const ContactEvent& e : events) {
    // A collider destroyed by an earlier handler takes no further part (its object stops taking part at
    // once).
    if (e.a->dead || e.b->dead || e.a->collider->destroyed() || e.b->collider->destroyed()) continue;
    deliver_to(*e.a, *e.b, e.kind);
    deliver_to(*e.b, *e.a, e.kind);
  }
  events.clear();
}

// To the components of the collider's object, and of its body's object when that is another one. An object
// destroyed meanwhile (by the other side's handler, say) and components that are destroyed, disabled or
// hidden hear nothing.
void PhysicsWorld::Impl::deliver_to(ColliderProxy& self, ColliderProxy& other, EventKind kind) {
  if (self.collider->destroyed()) return;
  GameObject* targets[2] = {self.object, nullptr};
  if (self.owner && self.owner->object != self.object) targets[1] = self.owner->object;
  Collider& them = *other.collider;
  for (GameObject* t : targets) {
    if (!t || t->destroyed()) continue;
    const auto& comps = t->components();
    for (size_t i = 0, n = comps.size(); i < n; ++i) {
      if (t->destroyed()) break;
      Component* c = comps[i].get();
      if (c->destroyed() || !c->active_and_enabled()) continue;
      switch (kind) {
        case EventKind::CollisionEnter:
          c->on_collision_enter(Collision{&them, &them.game_object()});
          break;
        case EventKind::TriggerEnter:
          c->on_trigger_enter(them);
          break;
        case EventKind::TriggerExit:
          c->on_trigger_exit(them);
          break;
      }
    }
  }
}

}  // namespace qe
