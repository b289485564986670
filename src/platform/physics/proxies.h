#pragma once
// Internal: what the physics keeps for each collider and rigid body, and the Bullet objects they own.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "platform/core/types.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace qe::detail {

struct BodyProxy;

// Bits in btCollisionObject::getUserIndex(), read by the pair filter and the dispatcher.
enum ProxyFlag : int {
  kFlagDynamic = 1,  // a dynamic rigid body: Bullet's sleeping rules decide when its pairs are tested
  kFlagTrigger = 2,  // reports overlaps, no contact response
  kFlagProbe = 4,    // a query shape that is not in the world
};

struct Proxy {
  GameObject* object = nullptr;
  uint64_t serial = 0;         // creation order: events go out in this order
  uint64_t version = 0;        // Transform::version() when last taken in
  uint64_t moved_step = 0;     // the step in which a Transform move last placed it
  BodyProxy* owner = nullptr;  // a body itself, or the body a collider is attached to
  size_t index = 0;            // position in the world's list
  bool is_body = false;
  bool in_world = false;  // taking part (for a solid part of a body: part of its shape)
  bool left = false;      // left the world since the contact list last forgot it
  bool dead = false;      // the component is gone; freed once the contact list forgot it
  bool leaving = false;   // its Bullet object waits to be taken out of the broadphase (flush_leaving)
  bool waiting = false;   // a static collider taking part, whose Bullet object is not in the broadphase yet
  bool pending = false;   // a static collider taking part, not taken in yet (no shape, no pose: waiting.cpp)
};

struct ColliderProxy : Proxy {
  Collider* collider = nullptr;
  btCollisionObject* own = nullptr;    // static or trigger collider: its own Bullet object
  btCollisionObject* spent = nullptr;  // a spare's memory for one: an earlier collider's, its life ended
  btCollisionShape* shape = nullptr;   // from the shape cache while in the world
  // The component's fields when it was last taken in (a change re-inserts it).
  Vec3 f_dims{0}, f_center{0};
  bool f_trigger = false;
  int f_layer = 0;
  // As built.
  Vec3 scale{1};
  int layer = 0;
  bool trigger = false;
  float min_extent = 0;                            // smallest half extent or radius, world units
  btTransform local = btTransform::getIdentity();  // pose in its body's frame (parts and attached triggers)
  bool reattach = false;                           // a Rigidbody appeared above it: look for its body again
  // Taken in as a static collider without looking for a body above: it arrived with none, and has only been
  // moved since (a static collider in Bullet stays one when it is moved, even under a body).
  bool stay_static = false;

  // Static colliders and triggers are Bullet objects of their own; solid colliders of a body are its shape.
  bool uses_own() const { return !owner || trigger; }
};

struct BodyProxy : Proxy {
  Rigidbody* rb = nullptr;
  btRigidBody* body = nullptr;
  btCompoundShape* compound = nullptr;   // owned, when the shape is not a single centred part
  std::vector<ColliderProxy*> attached;  // colliders attached to it (solid parts and triggers)
  std::vector<ColliderProxy*> parts;     // solid ones, in compound child order
  bool dirty = true;                     // parts or settings changed: rebuild before the next step
  // Settings as built.
  float mass = 0, drag = -1, angular_drag = -1;
  int solver_iterations = -1;  // as asked for (Rigidbody::solver_iterations)
  int iterations = 10;         // as the solver uses it (at least 1)
  bool kinematic = false, gravity = true;
  bool debris_asked = false;  // Rigidbody::debris as built
  bool debris = false;        // in the world as a loose piece (DebrisSet), not in Bullet's
  bool body_in_slot = false;  // `body` was built in a slot taken ahead (body_slots.h)
  // A loose piece whose Transform holds what sync_out last wrote from its pose, the pose unmoved since.
  bool pose_written = false;
  int layer = 0;
  float min_extent = 0;
};

// What the sync reads of every collider every step, packed so that a scan of hundreds of still colliders
// touches one sequential line each besides the component and its object. `version` 0 asks for a full look.
struct ColliderWatch {
  Collider* collider;
  GameObject* object;
  uint64_t version;
  Vec3 dims, center;
  int layer;
  bool trigger;
  bool in_world;
};

// Reaches the components' private physics handles.
struct ProxyAccess {
  static ColliderProxy*& of(Collider& c) { return c.proxy_; }
  static ColliderProxy* of(const Collider& c) { return c.proxy_; }
  static BodyProxy*& of(Rigidbody& r) { return r.proxy_; }
  static BodyProxy* of(const Rigidbody& r) { return r.proxy_; }
  static Vec3& pending_velocity(Rigidbody& r) { return r.velocity_; }
  static Vec3& pending_angular(Rigidbody& r) { return r.angular_velocity_; }
  static Vec3& pending_force(Rigidbody& r) { return r.force_; }
  // Where prepare_ahead built the body, while it waits (null if none).
  static const void* prepared_body(const Rigidbody& r) { return r.body_slot_; }
  // The body prepare_ahead built in a slot, without shape or mass, handed over once (null if none).
  static btRigidBody* take_prepared_body(Rigidbody& r) {
    void* slot = r.body_slot_;  // (not std::exchange: a NotCopied moved from gives a fresh value)
    r.body_slot_ = nullptr;
    return static_cast<btRigidBody*>(slot);
  }
  // The proxy made ahead for a collider with its body, handed over once (null if none).
  static ColliderProxy*& prepared_proxy(Collider& c) { return c.proxy_ahead_; }
  static ColliderProxy* take_prepared_proxy(Collider& c) {
    ColliderProxy* p = c.proxy_ahead_;
    c.proxy_ahead_ = nullptr;
    return p;
  }
  // The proxy prepare_ahead made for the body, handed over once (null if none).
  static BodyProxy* take_prepared_proxy(Rigidbody& r) {
    BodyProxy* b = r.proxy_ahead_;
    r.proxy_ahead_ = nullptr;
    return b;
  }
};

inline Proxy* proxy_of(const btCollisionObject* o) {
  return static_cast<Proxy*>(o->getUserPointer());
}

}  // namespace qe::detail
