#include "platform/physics/rigidbody.h"

#include <new>

#include "platform/physics/body_slots.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/convert.h"
#include "platform/scene/registry.h"

namespace qe {

using detail::ProxyAccess;

namespace {
// The Bullet body once it exists (it is made at the first step after the component is created).
btRigidBody* body_of(const Rigidbody& r) {
  // The proxy can exist before its Bullet body does, so both are checked.
  const detail::BodyProxy* p = ProxyAccess::of(r);
  return p ? p->body : nullptr;
}
}  // namespace

Vec3 Rigidbody::velocity() const {
  if (const btRigidBody* b = body_of(*this)) return detail::to_vec(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::set_velocity(const Vec3& v) {
  if (btRigidBody* b = body_of(*this)) {
    b->setLinearVelocity(detail::to_bt(v));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    b->activate(true);
  } else {
    velocity_ = v;
  }
}

void Rigidbody::add_velocity(const Vec3& dv) {
  // Going through the getter and setter makes repeated calls add up both before and after the
  // Bullet body exists.
  set_velocity(velocity() + dv);
}

Vec3 Rigidbody::angular_velocity() const {
  if (const btRigidBody* b = body_of(*this)) return detail::to_vec(b->getAngularVelocity());
  return angular_velocity_;
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
  if (btRigidBody* b = body_of(*this)) {
    b->setAngularVelocity(detail::to_bt(w));
    b->activate(true);
  } else {
    angular_velocity_ = w;
  }
}

void Rigidbody::add_force(const Vec3& f) {
  // Bullet keeps the force until the end of the next step it takes part in, then clears it.
  if (btRigidBody* b = body_of(*this)) {
    b->applyCentralForce(detail::to_bt(f));
    b->activate(true);
  } else {
    // Sums like applyCentralForce does, so several forces before the first step all count.
    force_ += f;
  }
}

void Rigidbody::add_explosion_force(float force, const Vec3& centre, float radius, float upward_modifier) {
  if (is_kinematic) return;
  const Vec3 f = explosion_force(transform().position(), force, centre, radius, upward_modifier);
  // add_force wakes the body, so a zero force is skipped to let bodies out of range stay asleep.
  if (f != Vec3(0)) add_force(f);
}

bool Rigidbody::is_sleeping() const {
  const btRigidBody* b = body_of(*this);
  // A body that has not reached Bullet yet counts as awake.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wake_up() {
  if (btRigidBody* b = body_of(*this)) b->activate(true);
}

void Rigidbody::prepare_ahead() {
  if (ProxyAccess::of(*this)) return;
  if (!body_slot_) {
    body_slot_ = detail::take_body_slot();
    // Bullet's construction of a body is most of its making: the physics gives it its shape and mass when it
    // takes it, which leaves it as if built with them.
    new (body_slot_) btRigidBody(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr));
  }
  if (!proxy_ahead_) {
    // With room for the one collider a loose piece has.
    proxy_ahead_ = new detail::BodyProxy;
    proxy_ahead_->attached.reserve(1);
    proxy_ahead_->parts.reserve(1);
  }
  // And for the colliders on its object, which join with it (a burst's pieces arrive by the hundred, and the
  // physics' spare ones run out).
  for (auto& comp : game_object().components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()))
      if (!ProxyAccess::of(*c) && !ProxyAccess::prepared_proxy(*c))
        ProxyAccess::prepared_proxy(*c) = new detail::ColliderProxy;
}

Rigidbody::~Rigidbody() {
  if (body_slot_) {
    static_cast<btRigidBody*>(static_cast<void*>(body_slot_))->~btRigidBody();
    detail::give_body_slot(body_slot_);
  }
  delete proxy_ahead_;
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass);
  t.field("use_gravity", &Rigidbody::use_gravity);
  t.field("is_kinematic", &Rigidbody::is_kinematic);
  t.field("drag", &Rigidbody::drag);
  t.field("angular_drag", &Rigidbody::angular_drag);
  t.field("solver_iterations", &Rigidbody::solver_iterations);
  t.field("debris", &Rigidbody::debris);
}

}  // namespace qe
