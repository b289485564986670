// Colliders and rigid bodies joining and leaving the physics, and the bookkeeping of the ones that left.
#include <algorithm>

#include "platform/physics/body_slots.h"
#include "platform/physics/bullet_world.h"

namespace qe {

using namespace detail;

namespace detail {

void free_proxy(Proxy* p) {
  if (p->is_body) {
    auto* b = static_cast<BodyProxy*>(p);
    if (b->body_in_slot) {
      b->body->~btRigidBody();
      give_body_slot(b->body);
    } else {
      delete b->body;
    }
    delete b->compound;
    delete b;
  } else {
    auto* c = static_cast<ColliderProxy*>(p);
    delete c->own;
    if (c->spent) btCollisionObject::operator delete(c->spent);  // only its memory was left
    delete c;
  }
}

void warn(const std::string& what) {
  if (World::exists()) World::current().log().write("physics: " + what);
}

}  // namespace detail

namespace {
template <class P>
void unlist(std::vector<P*>& list, P* p) {
  list[p->index] = list.back();
  list[p->index]->index = p->index;
  list.pop_back();
}

template <class T>
void unlist_at(std::vector<T>& list, size_t i) {
  list[i] = list.back();
  list.pop_back();
}
}  // namespace

void PhysicsWorld::Impl::add(Collider& c) {
  ColliderProxy*& slot = ProxyAccess::of(c);
  if (slot) return;
  // Made ahead with its body, or an earlier collider's kept, or new.
  ColliderProxy* p = ProxyAccess::take_prepared_proxy(c);
  if (!p && !spare.empty()) {
    p = spare.back();
    spare.pop_back();
  }
  if (!p) p = new ColliderProxy;
  p->collider = &c;
  p->object = &c.game_object();
  p->serial = next_serial++;
  p->index = colliders.size();
  colliders.push_back(p);
  watches.push_back({&c, p->object, 0, Vec3(0), Vec3(0), 0, false, false});
  slot = p;
}

void PhysicsWorld::Impl::remove(Collider& c) {
  ColliderProxy*& slot = ProxyAccess::of(c);
  ColliderProxy* p = slot;
  if (!p) return;
  slot = nullptr;
  if (p->in_world) withdraw_collider(*p);
  if (p->pending) drop_pending(*p);
  unlist_at(watches, p->index);
  unlist(colliders, p);
  p->dead = true;
  p->collider = nullptr;
  mark_left(*p);
  graveyard.push_back(p);
}

void PhysicsWorld::Impl::add(Rigidbody& r) {
  BodyProxy*& slot = ProxyAccess::of(r);
  if (slot) return;
  BodyProxy* b = ProxyAccess::take_prepared_proxy(r);
  if (!b) b = new BodyProxy;
  b->is_body = true;
  b->rb = &r;
  b->object = &r.game_object();
  b->owner = b;
  b->serial = next_serial++;
  b->index = bodies.size();
  bodies.push_back(b);
  slot = b;
  // Colliders already below it were static or belonged to a body further up: they look again. (The list is
  // kept: a burst adds a hundred bodies in one frame.)
  std::vector<GameObject*>& stack = scratch_objects;
  stack.assign(1, b->object);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& comp : o->components())
      if (auto* c = collider_part(*comp))
        if (ColliderProxy* p = ProxyAccess::of(*c)) {
          p->reattach = true;
          watches[p->index].version = 0;
        }
    for (GameObject* ch : o->children()) stack.push_back(ch);
  }
}

void PhysicsWorld::Impl::remove(Rigidbody& r) {
  BodyProxy*& slot = ProxyAccess::of(r);
  BodyProxy* b = slot;
  if (!b) return;
  slot = nullptr;
  if (b->in_world) withdraw_body(*b);
  // Its colliders come back at the next step as static ones (or parts of a body further up).
  for (ColliderProxy* p : std::vector<ColliderProxy*>(b->attached)) withdraw_collider(*p);
  unlist(bodies, b);
  b->dead = true;
  b->rb = nullptr;
  mark_left(*b);
  graveyard.push_back(b);
}

// In the order told either way. Bodies go one by one as before (a few: the ball, the crash's pieces); the
// colliders' Bullet objects leave at the next flush, every one of them at once.
void PhysicsWorld::Impl::settle_gone() {
  if (gone.empty()) return;
  size_t going_bodies = 0, going_colliders = 0;
  for (const Gone& g : gone)
    if (g.body)
      going_bodies += ProxyAccess::of(*static_cast<Rigidbody*>(g.c)) != nullptr;
    else
      going_colliders += ProxyAccess::of(*static_cast<Collider*>(g.c)) != nullptr;
  const bool everything = bulk_leave && going_colliders > 0 && going_colliders == colliders.size() &&
                          going_bodies == bodies.size();
  for (const Gone& g : gone)
    if (g.body)
      remove(*static_cast<Rigidbody*>(g.c));
    else if (everything)
      drop_collider(*static_cast<Collider*>(g.c));
    else
      remove(*static_cast<Collider*>(g.c));
  gone.clear();
  if (!everything) return;
  colliders.clear();
  watches.clear();
  waiting.clear();
  pending.clear();
}

// remove() and withdraw_collider() without the lists every collider leaves together: the list of colliders
// and their watches, the waiting ones and those not taken in yet.
void PhysicsWorld::Impl::drop_collider(Collider& c) {
  ColliderProxy*& slot = ProxyAccess::of(c);
  ColliderProxy* p = slot;
  if (!p) return;
  slot = nullptr;
  p->pending = false;
  if (p->in_world) {
    p->waiting = false;
    leave_bullet(*p);
  }
  p->dead = true;
  p->collider = nullptr;
  mark_left(*p);
  graveyard.push_back(p);
}

PhysicsWorld::Impl::Kind PhysicsWorld::Impl::learn_kind(const Component& c) const {
  const uint32_t t = c.type_index();
  if (kinds.size() <= t) kinds.resize(t + 1, Kind::Unknown);
  Kind& k = kinds[t];
  if (k == Kind::Unknown)
    k = dynamic_cast<const Rigidbody*>(&c)  ? Kind::Body
        : dynamic_cast<const Collider*>(&c) ? Kind::Collider
                                            : Kind::Other;
  return k;
}

BodyProxy* PhysicsWorld::Impl::find_body(GameObject* o) const {
  // Every Rigidbody the physics knows is in `bodies`: with a few of them (the ball, a pickup), a stretch's
  // hundreds of colliders are told apart by their objects alone, not by each component up the tree.
  constexpr size_t kFewBodies = 8;
  if (bodies.size() <= kFewBodies) {
    bool above = false;
    for (const GameObject* a = o; a && !above; a = a->parent())
      for (const BodyProxy* b : bodies) above = above || b->object == a;
    if (!above) return nullptr;
  }
  for (; o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* r = body_of(*comp))
        if (!r->destroyed())
          if (BodyProxy* b = ProxyAccess::of(*r)) return b;
  return nullptr;
}

void PhysicsWorld::Impl::mark_left(Proxy& p) {
  if (p.left) return;
  p.left = true;
  left.push_back(&p);
}

// Drops the pairs of colliders that left, with no events. A body that rested on a solid collider that left
// wakes up, so that it falls instead of hanging in the air.
void PhysicsWorld::Impl::forget_left() {
  if (left.empty()) return;
  auto gone = [](const ContactPair& t) { return t.a->left || t.b->left; };
  auto wake = [](ColliderProxy& c) {
    if (c.owner && c.owner->in_world && !c.owner->kinematic) c.owner->body->activate(true);
  };
  for (ContactPair& t : touching) {
    if (!gone(t)) continue;
    if (t.a->left && !t.b->left && !t.a->trigger) wake(*t.b);
    if (t.b->left && !t.a->left && !t.b->trigger) wake(*t.a);
  }
  std::erase_if(touching, gone);
  std::erase_if(sweep_hits, gone);
  for (Proxy* p : left) p->left = false;
  left.clear();
  constexpr size_t kSpareMost = 1024;
  for (Proxy* p : graveyard) {
    if (p->is_body) {
      buried.push_back(p);
      continue;
    }
    if (spare.size() >= kSpareMost) {
      free_proxy(p);
      continue;
    }
    // Kept for the next collider, with the memory of its Bullet object.
    auto* c = static_cast<ColliderProxy*>(p);
    btCollisionObject* spent = c->own;
    if (spent)
      spent->~btCollisionObject();
    else
      spent = c->spent;
    *c = ColliderProxy{};
    c->spent = spent;
    spare.push_back(c);
  }
  graveyard.clear();
}

}  // namespace qe
