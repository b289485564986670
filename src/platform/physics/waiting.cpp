// Static colliders laid well ahead of everything that moves (a stretch of walls, a road piece, the first fill
// of a scene) enter Bullet a few a step instead of all in the step after their spawn, so that no frame pays
// for hundreds of them. A waiting collider takes part as far as the game can tell: it enters at once when
// anything could meet it (a body that could reach it in the coming step, a trigger or a moving collider
// beside it, a query or a sweep), so every contact, trigger event and query result is the one it would have
// had in Bullet from its first step.
#include <algorithm>
#include <limits>

#include "platform/physics/bullet_world.h"

namespace qe {

using namespace detail;

namespace {

// Entered each step whatever else happens, the oldest first.
constexpr size_t kEnteringPerStep = 4;
// Taken in each step whatever else happens, the oldest first (they then wait to enter as above).
constexpr size_t kTakenInPerStep = 8;
// Room around a waiting collider's bounds: more than Bullet's own margins and contact distances.
constexpr btScalar kRoom = 1.0f;

bool overlap(const btVector3& alo, const btVector3& ahi, const btVector3& blo, const btVector3& bhi) {
  return TestAabbAgainstAabb2(alo, ahi, blo, bhi);
}

}  // namespace

// A static solid collider waits, and gets its Bullet object only when it enters.
void PhysicsWorld::Impl::wait_or_enter(ColliderProxy& p, const btTransform& pose) {
  if (!deferred_entry || p.trigger || p.owner) {
    enter_bullet(p, false);
    return;
  }
  btVector3 lo, hi;
  p.shape->getAabb(pose, lo, hi);
  const btVector3 room(kRoom, kRoom, kRoom);
  p.waiting = true;
  waiting.push_back({&p, lo - room, hi + room});
}

void PhysicsWorld::Impl::enter_bullet(ColliderProxy& p, bool checked) {
  p.waiting = false;
  make_own(p);
  broadphase.set_still_checked(checked);
  world.addCollisionObject(p.own, group_of(p.layer), mask_of(p.layer));
  broadphase.set_still_checked(false);
}

void PhysicsWorld::Impl::stop_waiting(ColliderProxy& p) {
  p.waiting = false;
  std::erase_if(waiting, [&p](const Waiting& w) { return w.p == &p; });
}

// The ones that began to wait in this scan (from `from` on in `list`), against what stays put: a trigger or a
// resting body beside one would have met it in this step. One look at the stretch they cover finds the few
// there are; `meet` takes each one that has a partner out of the list's hands.
template <class Meet>
void PhysicsWorld::Impl::meet_still_partners(std::vector<Waiting>& list, size_t from, Meet meet) {
  if (from >= list.size()) return;
  btVector3 lo = list[from].lo, hi = list[from].hi;
  for (size_t i = from + 1; i < list.size(); ++i) {
    lo.setMin(list[i].lo);
    hi.setMax(list[i].hi);
  }
  broadphase.still_partners(lo, hi, partners);
  if (partners.empty()) return;
  size_t kept = from;
  for (size_t i = from; i < list.size(); ++i) {
    const Waiting w = list[i];  // a copy: meeting one may add to the other list
    if (std::any_of(partners.begin(), partners.end(),
                    [&w](const auto& b) { return overlap(w.lo, w.hi, b.first, b.second); }))
      meet(*w.p);
    else
      list[kept++] = w;
  }
  list.resize(kept);
}

void PhysicsWorld::Impl::check_new_waiting(size_t from) {
  meet_still_partners(waiting, from, [this](ColliderProxy& p) { enter_bullet(p, false); });
}

// A collider not taken in yet is taken in as it would have been when it arrived (a static collider), and
// waits from then on.
void PhysicsWorld::Impl::take_in(ColliderProxy& p) {
  p.pending = false;
  p.stay_static = true;
  const uint64_t arrived = p.moved_step;
  insert_collider(p);
  p.moved_step = arrived;
}

void PhysicsWorld::Impl::drop_pending(ColliderProxy& p) {
  p.pending = false;
  std::erase_if(pending, [&p](const Waiting& w) { return w.p == &p; });
}

// The ones not taken in that began to wait in this scan: taken in, as a static collider arriving would be.
void PhysicsWorld::Impl::check_new_pending(size_t from) {
  meet_still_partners(pending, from, [this](ColliderProxy& p) { take_in(p); });
}

// The ones not taken in that `take` picks, oldest first, are taken in; those of them that begin to wait then
// meet what stays beside them.
template <class Take>
void PhysicsWorld::Impl::take_in_pending_if(Take take) {
  if (pending.empty()) return;
  const size_t from = waiting.size();
  size_t kept = 0;
  for (size_t i = 0; i < pending.size(); ++i) {
    const Waiting w = pending[i];
    if (take(w))
      take_in(*w.p);
    else
      pending[kept++] = w;
  }
  pending.resize(kept);
  check_new_waiting(from);
}

void PhysicsWorld::Impl::take_in_pending_in(const btVector3& lo, const btVector3& hi) {
  take_in_pending_if([&](const Waiting& w) { return overlap(w.lo, w.hi, lo, hi); });
}

// Before a step: the few due by turn, and every one that something could meet in it. A body can reach as far
// as twice its travel in a step from where it is (Bullet's swept test for fast pieces looks along its
// velocity; loose pieces look for what is near them as far as theirs). A trigger that moves (carried by a
// body, or moved through its Transform) is in the broadphase's tree of what moves, placed where it is now or,
// carried by a body, where it was a step ago. What stays put was looked at when they began to wait.
void PhysicsWorld::Impl::enter_due() {
  if (waiting.empty() && pending.empty()) return;
  constexpr btScalar kBig = std::numeric_limits<btScalar>::max();
  btVector3 reach_lo(kBig, kBig, kBig), reach_hi(-kBig, -kBig, -kBig);
  btScalar fastest = 0;
  reach.clear();
  auto add = [&](const btVector3& lo, const btVector3& hi) {
    reach.push_back({lo, hi});
    reach_lo.setMin(lo);
    reach_hi.setMax(hi);
  };
  for (BodyProxy* b : bodies) {
    if (!b->in_world || !b->body) continue;
    btVector3 lo, hi;
    b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), lo, hi);
    // The forces of the coming step count: an explosion throws a piece from rest.
    const btScalar speed =
        b->body->getLinearVelocity().length() +
        (b->body->getTotalForce().length() * b->body->getInvMass() + b->body->getGravity().length()) *
            Clock::kFixedStep;
    fastest = std::max(fastest, speed);
    const btScalar t = 2 * speed * Clock::kFixedStep;
    const btVector3 travel(t, t, t);
    add(lo - travel, hi + travel);
  }
  const btScalar f = 2 * fastest * Clock::kFixedStep;
  const btVector3 follow(f, f, f);
  for (int stage = 0; stage < Broadphase::STAGECOUNT; ++stage)
    for (const btDbvtProxy* q = broadphase.m_stageRoots[stage]; q; q = q->links[1])
      if (static_cast<const btCollisionObject*>(q->m_clientObject)->getUserIndex() & kFlagTrigger)
        add(q->m_aabbMin - follow, q->m_aabbMax + follow);
  auto reached = [&](const Waiting& w) {
    return overlap(w.lo, w.hi, reach_lo, reach_hi) &&
           std::any_of(reach.begin(), reach.end(),
                       [&w](const Reach& r) { return overlap(w.lo, w.hi, r.lo, r.hi); });
  };
  // Out of turn, the budgets start spent: only what could be met goes in.
  size_t taken = by_turn ? 0 : kTakenInPerStep;
  take_in_pending_if([&](const Waiting& w) {
    const bool take = taken < kTakenInPerStep || reached(w);
    taken += take;
    return take;
  });
  size_t entered = by_turn ? 0 : kEnteringPerStep, kept = 0;
  for (Waiting& w : waiting) {
    const bool due = entered < kEnteringPerStep || reached(w);
    if (due) {
      enter_bullet(*w.p, true);
      ++entered;
    } else {
      waiting[kept++] = w;
    }
  }
  waiting.resize(kept);
}

void PhysicsWorld::Impl::enter_all_waiting() {
  take_in_pending_if([](const Waiting&) { return true; });
  for (Waiting& w : waiting) enter_bullet(*w.p, true);
  waiting.clear();
}

void PhysicsWorld::Impl::enter_waiting_in(const btVector3& lo, const btVector3& hi) {
  take_in_pending_in(lo, hi);
  size_t kept = 0;
  for (Waiting& w : waiting) {
    if (overlap(w.lo, w.hi, lo, hi))
      enter_bullet(*w.p, true);
    else
      waiting[kept++] = w;
  }
  waiting.resize(kept);
}

void PhysicsWorld::set_deferred_entry(bool on) {
  settle();
  impl_->deferred_entry = on;
  if (!on) impl_->enter_all_waiting();
}

}  // namespace qe
