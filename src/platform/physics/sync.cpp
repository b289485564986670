// Taking the scene into Bullet before a step (Transform moves, shows and hides, field changes) and writing
// the dynamic bodies back after it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "platform/physics/bullet_world.h"
#include "platform/physics/convert.h"
#include "platform/physics/physics.h"

namespace qe {

using namespace detail;

namespace {

// Shapes are never thinner than this (a zero size would break the narrowphase).
constexpr float kMinExtent = 1e-3f;

Vec3 raw_dims(const Collider& c) {
  if (c.shape() == Collider::Shape::Box) return static_cast<const BoxCollider&>(c).size;
  return Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
}

bool wanted(const Collider& c, const GameObject& o) {
  return !c.destroyed() && c.enabled() && o.active_in_hierarchy();
}

std::string where(const Component& c) {
  return c.type().name + " on '" + c.game_object().path() + "'";
}

bool unturned(const Quat& q) {
  const Quat identity(1, 0, 0, 0);
  return std::memcmp(&q, &identity, sizeof q) == 0;
}

btTransform object_pose(GameObject& o) {
  const Transform& t = o.transform();
  const Quat q = t.rotation();
  // Bullet's matrix of the unturned quaternion is the identity to the bit (a burst brings 125 pieces in).
  if (unturned(q)) return btTransform(btMatrix3x3::getIdentity(), to_bt(t.position()));
  return btTransform(to_bt(q), to_bt(t.position()));
}

// The world pose of a collider's shape: its object's pose moved by the scaled centre.
btTransform collider_pose(const ColliderProxy& p) {
  const Transform& t = p.object->transform();
  const Quat r = t.rotation();
  return btTransform(to_bt(r), to_bt(t.position() + r * (p.f_center * p.scale)));
}

bool same_pose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::abs(a.getRotation().dot(b.getRotation())) > 1 - 1e-7f;
}

bool is_identity(const btTransform& t) {
  return same_pose(t, btTransform::getIdentity());
}

// Bullet's damping scales the velocity by (1 - d)^dt; this d gives 1 / (1 + drag * dt) per fixed step.
float bullet_damping(float drag) {
  if (!(drag > 0)) return 0;
  // The last answer is kept: a burst's pieces all ask for the same one.
  thread_local float asked = 0, answer = 0;
  if (drag != asked) {
    asked = drag;
    answer = float(1.0 - std::pow(1.0 + double(drag) * Clock::kFixedStep, -1.0 / Clock::kFixedStep));
  }
  return answer;
}

// Whether writing a body's pose back into its Transform, as sync_out does, would leave the Transform as it is
// when the body was taken in at it: a root's position comes back as it went, and an unturned rotation (a
// burst's piece) goes through Bullet's matrix and back to the same bits; another rotation may not.
bool reads_back(const GameObject& o) {
  return !o.parent() && unturned(o.transform().rotation());
}

// GameObject::active_in_hierarchy, inlined for the scan of every collider.
bool active_in_hierarchy(const GameObject* o) {
  for (; o; o = o->parent())
    if (!o->active_self()) return false;
  return true;
}

// True when nothing about the collider changed since it was last taken in.
bool still(const ColliderWatch& w) {
  const Collider& c = *w.collider;
  if (c.destroyed() || !c.enabled() || !active_in_hierarchy(w.object)) return !w.in_world;
  return w.in_world && w.object->transform().version() == w.version && c.center == w.center &&
         c.trigger == w.trigger && c.layer == w.layer && raw_dims(c) == w.dims;
}

}  // namespace

void PhysicsWorld::Impl::keep_room_for_loose() {
  if (loose_expected == 0 || !debris.empty() || colliders.size() != colliders_seen) return;
  auto room = [this](auto& list) {
    // Twice what is needed, so that this happens about as seldom as the lists' own growth.
    if (list.capacity() < list.size() + loose_expected) list.reserve(2 * (list.size() + loose_expected));
  };
  room(colliders);
  room(watches);
  room(bodies);
}

void PhysicsWorld::Impl::sync_in() {
  keep_room_for_loose();
  flush_leaving();
  if (matrix_dirty) reinsert_all();
  // Most colliders lie still: a quick look at each, prefetched a few ahead (they are scattered in memory).
  const size_t n = colliders.size();
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      // The component, its object's flags (after the names), the Transform's version (at its end) and the
      // parent (just after it). A guess at the layout costs nothing if it is wrong.
      const ColliderWatch& ahead = watches[i + kAhead];
      const char* c = reinterpret_cast<const char*>(ahead.collider);
      const char* o = reinterpret_cast<const char*>(ahead.object);
      const char* t = reinterpret_cast<const char*>(&ahead.object->transform());
      __builtin_prefetch(c);
      __builtin_prefetch(c + 64);
      __builtin_prefetch(o + 64);
      __builtin_prefetch(t + sizeof(Transform) - 8);
      __builtin_prefetch(t + sizeof(Transform));
    }
    if (watches[i].version != 0 && still(watches[i])) continue;
    sync_collider(*colliders[i]);
    refresh_watch(*colliders[i]);
  }
  insert_arriving();
  // A burst's pieces arrive together, made long ago: each body's proxy, component, object and Bullet body are
  // fetched a few ahead of its turn (the proxy first, since it points at the rest).
  const size_t m = bodies.size();
  for (size_t i = 0; i < m; ++i) {
    if (i + 2 * kAhead < m) __builtin_prefetch(bodies[i + 2 * kAhead]);
    if (i + kAhead < m) {
      const BodyProxy& ahead = *bodies[i + kAhead];
      __builtin_prefetch(ahead.rb);
      __builtin_prefetch(ahead.object);
      if (ahead.body) __builtin_prefetch(ahead.body);
      if (!ahead.in_world) {
        // About to be built in: its Bullet body, made ahead, is written all over.
        const char* body = static_cast<const char*>(ProxyAccess::prepared_body(*ahead.rb));
        if (body)
          for (size_t at = 0; at < sizeof(btRigidBody); at += 64) __builtin_prefetch(body + at, 1);
      }
    }
    sync_body(*bodies[i]);
  }
  colliders_seen = colliders.size();
  enter_due();
  shapes.trim();
}

// Colliders made together usually lie in a row (a stretch of road): inserted in that order, the broadphase
// tree degenerates into a list and each insertion walks all of it. A fixed shuffle keeps the tree shallow.
void PhysicsWorld::Impl::insert_arriving() {
  flush_leaving();  // the ones the scan took out, before any goes back in
  uint32_t x = 0x9e3779b9u;
  for (size_t i = arriving.size(); i > 1; --i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    std::swap(arriving[i - 1], arriving[x % i]);
  }
  const size_t waiting_before = waiting.size(), pending_before = pending.size();
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < arriving.size(); ++i) {
    if (i + kAhead < arriving.size()) {
      const ColliderProxy& ahead = *arriving[i + kAhead];
      __builtin_prefetch(ahead.collider);
      __builtin_prefetch(ahead.object);
    }
    std::optional<BodyProxy*> owner;
    if (!defer_intake(*arriving[i], owner)) insert_collider(*arriving[i], owner);
  }
  arriving.clear();
  check_new_pending(pending_before);
  check_new_waiting(waiting_before);
}

// Taking a collider in (its shape from the cache, its pose, its bounds, the body it may belong to) is most of
// what a stretch of walls costs the physics in the step it arrives. A static solid collider needs none of it
// while nothing could meet it: it waits with bounds from its position, its scale and its fields alone, wide
// enough for any turn (the length of its scaled centre and of its half extents), and its watch reads as taken
// in, so the scan passes it by until it is moved, changed, hidden or destroyed.
bool PhysicsWorld::Impl::defer_intake(ColliderProxy& p, std::optional<BodyProxy*>& owner) {
  if (!deferred_entry) return false;
  const Collider& c = *p.collider;
  // What would be reported (a bad field) is reported in its own step, by the intake.
  if (c.trigger || c.layer < 0 || c.layer >= kLayerCount) return false;
  // A part of a body is taken in at once; the intake need not look for its body again.
  if (!p.stay_static) {
    owner = find_body(p.object);
    if (*owner) return false;
  }
  const Transform& t = p.object->transform();
  const Vec3 dims = raw_dims(c);
  const Vec3 scale = t.lossy_scale();
  const Vec3 s = glm::abs(scale);
  float extent;
  if (c.shape() == Collider::Shape::Box) {
    if (!(dims.x > 0 && dims.y > 0 && dims.z > 0)) return false;
    extent = glm::length(glm::max(dims * s * 0.5f, Vec3(kMinExtent)));
  } else {
    if (!(dims.x > 0)) return false;
    extent = std::max(dims.x * std::max({s.x, s.y, s.z}), kMinExtent);
  }
  // Room as a waiting collider's, and a little for Bullet's margins and rounding.
  const float r = glm::length(c.center * s) + extent + 1.1f;
  const Vec3 at = t.position();
  const btVector3 lo(at.x - r, at.y - r, at.z - r), hi(at.x + r, at.y + r, at.z + r);
  p.pending = true;
  p.reattach = false;
  p.scale = scale;
  p.moved_step = step_index;
  pending.push_back({&p, lo, hi});
  watches[p.index] = {p.collider, p.object, t.version(), dims, c.center, c.layer, false, true};
  return true;
}

void PhysicsWorld::Impl::refresh_watch(const ColliderProxy& p) {
  watches[p.index] = {p.collider,  p.object,  p.reattach ? 0 : p.version, p.f_dims, p.f_center, p.f_layer,
                      p.f_trigger, p.in_world};
}

void PhysicsWorld::Impl::sync_collider(ColliderProxy& p) {
  const Collider& c = *p.collider;
  if (p.pending) {
    // Moved, changed, hidden or destroyed before it was taken in: it arrives afresh (or takes no part), as
    // one taken in when it arrived would go back in. Only moved, it is still the static collider it was.
    const ColliderWatch& w = watches[p.index];
    p.stay_static = !p.reattach && wanted(c, *p.object) && raw_dims(c) == w.dims && c.center == w.center &&
                    c.trigger == w.trigger && c.layer == w.layer &&
                    p.object->transform().lossy_scale() == p.scale;
    drop_pending(p);
  }
  if (!wanted(c, *p.object)) {
    if (p.in_world) withdraw_collider(p);
    return;
  }
  if (!p.in_world) {
    arriving.push_back(&p);
    return;
  }
  if (p.waiting) {
    // Moved or changed while it waited: it takes its place in Bullet first.
    stop_waiting(p);
    enter_bullet(p, true);
  }
  if (p.reattach || raw_dims(c) != p.f_dims || c.center != p.f_center || c.trigger != p.f_trigger ||
      c.layer != p.f_layer || (p.owner && p.owner->rb->destroyed())) {
    withdraw_collider(p);
    arriving.push_back(&p);
    return;
  }
  const uint64_t v = p.object->transform().version();
  if (v == p.version) return;
  p.version = v;
  if (p.object->transform().lossy_scale() != p.scale) {
    withdraw_collider(p);
    arriving.push_back(&p);
    return;
  }
  if (p.uses_own()) {
    place_collider(p);
  } else if (p.object != p.owner->object) {
    // A part on a child object: its body is rebuilt only if it moved within the body.
    const btTransform rel = object_pose(*p.owner->object).inverse() * collider_pose(p);
    if (!same_pose(rel, p.local)) p.owner->dirty = true;
  }
}

void PhysicsWorld::Impl::insert_collider(ColliderProxy& p, std::optional<BodyProxy*> owner) {
  const Collider& c = *p.collider;
  const Transform& t = p.object->transform();
  p.f_dims = raw_dims(c);
  p.f_center = c.center;
  p.f_trigger = c.trigger;
  p.f_layer = c.layer;
  p.reattach = false;
  p.version = t.version();
  p.scale = t.lossy_scale();
  p.trigger = c.trigger;
  p.layer = c.layer;
  if (p.layer < 0 || p.layer >= kLayerCount) {
    warn(where(c) + ": layer " + std::to_string(c.layer) + " is not in 0..31; using layer 0");
    p.layer = 0;
  }
  const Vec3 s = glm::abs(p.scale);
  if (c.shape() == Collider::Shape::Box) {
    if (p.f_dims.x <= 0 || p.f_dims.y <= 0 || p.f_dims.z <= 0)
      warn(where(c) + ": size has a side that is not positive; using its length, at least 1 mm");
    const Vec3 half = glm::max(glm::abs(p.f_dims) * s * 0.5f, Vec3(kMinExtent));
    p.shape = shapes.box(half);
    p.min_extent = std::min({half.x, half.y, half.z});
  } else {
    if (p.f_dims.x <= 0) warn(where(c) + ": radius is not positive; using its size, at least 1 mm");
    const float r = std::max(std::abs(p.f_dims.x) * std::max({s.x, s.y, s.z}), kMinExtent);
    p.shape = shapes.sphere(r);
    p.min_extent = r;
  }
  p.in_world = true;
  p.owner = p.stay_static ? nullptr : owner ? *owner : find_body(p.object);
  p.stay_static = false;
  if (p.owner) {
    p.owner->attached.push_back(&p);
    if (!p.trigger) {
      p.owner->dirty = true;  // becomes part of the body's shape
      refresh_watch(p);
      return;
    }
  }
  p.moved_step = step_index;
  wait_or_enter(p, collider_pose(p));
  refresh_watch(p);
}

// A static collider or a trigger: its own Bullet object, asleep (its bounds change only when it is moved).
void PhysicsWorld::Impl::make_own(ColliderProxy& p) {
  if (!p.own) {
    // A Bullet object an earlier collider left behind is made anew in place: a scene's walls come and go by
    // the hundred, and each allocation costs more than the object's own making.
    p.own = p.spent ? new (p.spent) btCollisionObject() : new btCollisionObject();
    p.spent = nullptr;
    p.own->setUserPointer(&p);
  }
  p.own->setCollisionShape(p.shape);
  p.own->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  p.own->setUserIndex(p.trigger ? kFlagTrigger : 0);
  const btTransform pose = collider_pose(p);
  p.own->setWorldTransform(pose);
  if (p.owner) p.local = object_pose(*p.owner->object).inverse() * pose;
  p.own->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::withdraw_collider(ColliderProxy& p) {
  if (p.waiting) stop_waiting(p);
  leave_bullet(p);
  mark_left(p);
  refresh_watch(p);
}

void PhysicsWorld::Impl::leave_bullet(ColliderProxy& p) {
  if (p.own && p.own->getBroadphaseHandle() && !p.leaving) {
    p.leaving = true;
    leaving.push_back(&p);
  }
  // Released now, freed by trim() once every body that used it was rebuilt.
  shapes.release(p.shape);
  p.shape = nullptr;
  if (p.owner) {
    std::erase(p.owner->attached, &p);
    if (!p.trigger) {
      // The body is rebuilt before Bullet uses it again (or stays out of the world until then).
      std::erase(p.owner->parts, &p);
      p.owner->dirty = true;
    }
    p.owner = nullptr;
  }
  p.in_world = false;
}

// Colliders leave Bullet together, before the next step or query: a scene that goes takes a thousand out
// at once, and Bullet looks through every pair in the cache for each one it removes. Their pairs go first,
// in one look through the cache, so that each removal finds only the pairs of the colliders that stay.
void PhysicsWorld::Impl::flush_leaving() {
  if (leaving.empty()) return;
  constexpr size_t kBatch = 16;
  btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
  // Every collider in Bullet goes (a scene that goes, its bodies gone before it).
  const bool everything = bulk_leave && leaving.size() == size_t(world.getNumCollisionObjects());
  if (leaving.size() >= kBatch || everything) {
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> doomed;
    auto goes = [](const btBroadphaseProxy* h) {
      return proxy_of(static_cast<const btCollisionObject*>(h->m_clientObject))->leaving;
    };
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
      if (goes(pairs[i].m_pProxy0) || goes(pairs[i].m_pProxy1))
        doomed.emplace_back(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
    for (auto& [a, b] : doomed) cache->removeOverlappingPair(a, b, &dispatcher);
  }
  if (everything) {
    // Bullet's list and the broadphase are emptied at once, to the state the removals one by one would leave.
    for (ColliderProxy* p : leaving) {
      p->own->setBroadphaseHandle(nullptr);
      p->own->setWorldArrayIndex(-1);
      p->leaving = false;
    }
    world.getCollisionObjectArray().resize(0);
    broadphase.drop_all();
    leaving.clear();
    return;
  }
  if (leaving.size() >= kBatch && bulk_leave) {
    // Their pairs are gone: each one's proxy leaves its tree and Bullet's list as Bullet's removal takes it
    // out, without the two looks through every pair that removal makes for each (two hundred walls go at the
    // run's start).
    btCollisionObjectArray& all = world.getCollisionObjectArray();
    for (ColliderProxy* p : leaving) {
      broadphase.drop_unpaired(p->own->getBroadphaseHandle());
      p->own->setBroadphaseHandle(nullptr);
      const int at = p->own->getWorldArrayIndex();
      all.swap(at, all.size() - 1);
      all.pop_back();
      if (at < all.size()) all[at]->setWorldArrayIndex(at);
      p->own->setWorldArrayIndex(-1);
      p->leaving = false;
    }
    leaving.clear();
    return;
  }
  for (ColliderProxy* p : leaving) {
    world.removeCollisionObject(p->own);
    p->leaving = false;
  }
  leaving.clear();
}

// Moves a Bullet object of a collider and refreshes its bounds in the broadphase only when they changed: a
// sphere that only turns (a spinning diamond) keeps its bounds, and its place in the tree.
void PhysicsWorld::Impl::refresh_bounds(btCollisionObject& o) {
  btVector3 mn, mx;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
  const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  mn -= margin;
  mx += margin;
  const btBroadphaseProxy* h = o.getBroadphaseHandle();
  if (h && h->m_aabbMin == mn && h->m_aabbMax == mx) return;
  world.updateSingleAabb(&o);
}

void PhysicsWorld::Impl::place_collider(ColliderProxy& p) {
  const btTransform pose = collider_pose(p);
  p.own->setWorldTransform(pose);
  refresh_bounds(*p.own);
  p.moved_step = step_index;
  if (p.owner) p.local = object_pose(*p.owner->object).inverse() * pose;
}

// Triggers on a dynamic body move with it as soon as the step has moved the body (not one step later, when
// the Transform is taken in), so that the ball's pickup zone meets a diamond in the step it reaches it.
void PhysicsWorld::Impl::follow_bodies() {
  // Their new pairs are found at once: the events of this step are about to be delivered.
  broadphase.m_deferedcollide = false;
  for (BodyProxy* b : bodies) {
    if (!b->in_world || b->kinematic || !b->body->isActive()) continue;
    for (ColliderProxy* p : b->attached) {
      if (!p->trigger || !p->in_world) continue;
      p->own->setWorldTransform(b->body->getWorldTransform() * p->local);
      refresh_bounds(*p->own);
      p->moved_step = step_index;
    }
  }
  broadphase.m_deferedcollide = true;
}

void PhysicsWorld::Impl::sync_body(BodyProxy& b) {
  const Rigidbody& rb = *b.rb;
  if (rb.destroyed() || !b.object->active_in_hierarchy()) {
    if (b.in_world) withdraw_body(b);
    return;
  }
  if (b.dirty || !b.in_world || rb.mass != b.mass || rb.is_kinematic != b.kinematic ||
      rb.use_gravity != b.gravity || rb.debris != b.debris_asked) {
    rebuild_body(b);
    return;
  }
  if (rb.drag != b.drag || rb.angular_drag != b.angular_drag) set_damping(b);
  if (rb.solver_iterations != b.solver_iterations) set_iterations(b);
  const uint64_t v = b.object->transform().version();
  if (v != b.version) teleport(b, v);
}

void PhysicsWorld::Impl::set_damping(BodyProxy& b) {
  b.drag = b.rb->drag;
  b.angular_drag = b.rb->angular_drag;
  b.body->setDamping(bullet_damping(b.drag), bullet_damping(b.angular_drag));
}

void PhysicsWorld::Impl::set_iterations(BodyProxy& b) {
  b.solver_iterations = b.rb->solver_iterations;
  b.iterations = std::max(1, b.solver_iterations);
  if (b.solver_iterations < 1)
    warn(where(*b.rb) + ": solver_iterations " + std::to_string(b.solver_iterations) +
         " is not positive; using 1");
}

// (Re)makes the body from its parts and settings and puts it in the world at its Transform's pose. The
// btRigidBody itself is kept, with its velocity, for as long as the component lives.
void PhysicsWorld::Impl::rebuild_body(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  if (b.in_world) leave_world(b);
  b.parts.clear();
  for (ColliderProxy* p : b.attached)
    if (!p->trigger) b.parts.push_back(p);
  std::sort(b.parts.begin(), b.parts.end(), [](auto* x, auto* y) { return x->serial < y->serial; });

  const btTransform pose = object_pose(*b.object);
  b.min_extent = std::numeric_limits<float>::infinity();
  // A loose piece's sphere sits at its centre: nothing to work out (a burst brings 125 at once).
  const bool centred =
      rb.debris && b.parts.size() == 1 && b.parts[0]->object == b.object && b.parts[0]->f_center == Vec3(0);
  for (ColliderProxy* p : b.parts) {
    p->local = centred ? btTransform::getIdentity() : pose.inverse() * collider_pose(*p);
    b.min_extent = std::min(b.min_extent, p->min_extent);
  }
  btCompoundShape* old_compound = b.compound;
  b.compound = nullptr;
  btCollisionShape* shape = &empty_shape;
  if (b.parts.size() == 1 && (centred || is_identity(b.parts[0]->local))) {
    shape = b.parts[0]->shape;
  } else if (!b.parts.empty()) {
    b.compound = new btCompoundShape(/*enableDynamicAabbTree=*/b.parts.size() > 8);
    for (ColliderProxy* p : b.parts) b.compound->addChildShape(p->local, p->shape);
    shape = b.compound;
  }
  b.layer = b.parts.empty() ? 0 : b.parts[0]->layer;

  b.mass = rb.mass;
  b.kinematic = rb.is_kinematic;
  b.gravity = rb.use_gravity;
  float mass = 0;
  if (!b.kinematic) {
    mass = rb.mass;
    if (!(mass > 0)) {
      warn(where(rb) + ": mass " + std::to_string(rb.mass) + " is not positive; using 0.001");
      mass = 1e-3f;
    }
  }
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && !b.parts.empty()) shape->calculateLocalInertia(mass, inertia);
  const bool first = !b.body;
  btRigidBody* ahead = first ? ProxyAccess::take_prepared_body(rb) : nullptr;
  if (first && !ahead) {
    b.body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    b.body->setUserPointer(&b);
  } else {
    if (ahead) {
      // Built ahead with Bullet's defaults and nothing else: its shape and mass make it what building it
      // with them would have made.
      b.body = ahead;
      b.body_in_slot = true;
      b.body->setUserPointer(&b);
    }
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
  }
  delete old_compound;

  int flags = b.body->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  b.body->setUserIndex(b.kinematic ? 0 : kFlagDynamic);
  // No gyroscopic term (engines of this kind leave it out; for spheres it is zero anyway).
  int body_flags =
      b.body->getFlags() & ~(BT_DISABLE_WORLD_GRAVITY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  if (!b.gravity) body_flags |= BT_DISABLE_WORLD_GRAVITY;
  b.body->setFlags(body_flags);
  if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
  set_damping(b);
  set_iterations(b);
  // Bullet's own swept test for bodies flying fast on their velocity (the burst spheres).
  const bool ccd = !b.kinematic && !b.parts.empty();
  b.body->setCcdMotionThreshold(ccd ? 0.5f * b.min_extent : 0);
  b.body->setCcdSweptSphereRadius(ccd ? 0.5f * b.min_extent : 0);

  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  if (first) {
    b.body->setLinearVelocity(to_bt(ProxyAccess::pending_velocity(rb)));
    b.body->setAngularVelocity(to_bt(ProxyAccess::pending_angular(rb)));
    Vec3& force = ProxyAccess::pending_force(rb);
    if (force != Vec3(0)) b.body->applyCentralForce(to_bt(force));
    force = Vec3(0);
  }
  b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b.body->setDeactivationTime(0);
  b.debris_asked = rb.debris;
  b.debris = rb.debris && !b.kinematic && b.attached.size() == 1 && b.parts.size() == 1 &&
             shape == b.parts[0]->shape && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  enter_world(b);
  b.dirty = false;
  b.version = b.object->transform().version();
  b.pose_written = b.debris && reads_back(*b.object);
  b.moved_step = step_index;
}

// Into Bullet's world, or among the loose pieces.
void PhysicsWorld::Impl::enter_world(BodyProxy& b) {
  if (b.debris) {
    debris.add(b, group_of(b.layer), mask_of(b.layer));
  } else {
    world.addRigidBody(b.body, group_of(b.layer), b.parts.empty() ? 0 : mask_of(b.layer));
    ++bodies_in_world;
  }
  b.in_world = true;
}

void PhysicsWorld::Impl::leave_world(BodyProxy& b) {
  if (b.debris) {
    debris.remove(b);
  } else {
    world.removeRigidBody(b.body);
    --bodies_in_world;
  }
  b.in_world = false;
}

void PhysicsWorld::Impl::withdraw_body(BodyProxy& b) {
  leave_world(b);
  mark_left(b);
  for (ColliderProxy* p : b.parts) mark_left(*p);
}

// The Transform of a body was written: the body jumps there and keeps its velocity. A dynamic body that jumps
// further than half its thickness is swept along the jump so that what it jumped through still reports.
void PhysicsWorld::Impl::teleport(BodyProxy& b, uint64_t version) {
  const btTransform to = object_pose(*b.object);
  const btTransform from = b.body->getWorldTransform();
  b.version = version;
  b.moved_step = step_index;
  b.pose_written = false;
  // A loose piece reports nothing, so nothing it jumps through needs to know.
  if (!b.kinematic && !b.debris && !b.parts.empty() &&
      (to.getOrigin() - from.getOrigin()).length() > 0.5f * b.min_extent) {
    sweep(b, from, to);
  }
  b.body->setWorldTransform(to);
  if (!b.kinematic) {
    b.body->setInterpolationWorldTransform(to);
    b.body->activate(true);
  }
  if (!b.debris) world.updateSingleAabb(b.body);
}

void PhysicsWorld::Impl::sync_out() {
  for (BodyProxy* b : bodies) {
    if (!b->in_world || b->kinematic || !b->body->isActive()) continue;
    // A loose piece after a step of forces only: its Transform already reads its pose (a heap is a hundred
    // pieces, and every other step is one of forces only).
    if (b->pose_written && !debris.moved()) continue;
    const btTransform& t = b->body->getWorldTransform();
    Transform& tr = b->object->transform();
    tr.set_position(to_vec(t.getOrigin()));
    tr.set_rotation(to_quat(t.getRotation()));
    b->version = tr.version();
    b->pose_written = b->debris && !b->object->parent();
    // Its parts on its own object moved with it: the next scan need not look at them (a burst is a hundred
    // bodies moved every step).
    for (ColliderProxy* p : b->parts)
      if (p->object == b->object && p->in_world && watches[p->index].version == p->version) {
        p->version = b->version;
        watches[p->index].version = b->version;
      }
  }
}

// The collision matrix changed: every object goes back in with its new filter.
void PhysicsWorld::Impl::reinsert_all() {
  matrix_dirty = false;
  for (ColliderProxy* p : colliders) {
    if (!p->own || !p->own->getBroadphaseHandle()) continue;
    world.removeCollisionObject(p->own);
    world.addCollisionObject(p->own, group_of(p->layer), mask_of(p->layer));
    p->moved_step = step_index;
  }
  for (BodyProxy* b : bodies) {
    if (!b->in_world) continue;
    leave_world(*b);
    enter_world(*b);
    b->body->activate(true);
    b->moved_step = step_index;
  }
}

}  // namespace qe
