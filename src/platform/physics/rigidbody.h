#pragma once
// A rigid body: the colliders on its object and below it (down to the next Rigidbody) move as one under
// gravity, contacts and forces. A kinematic body follows its Transform only and pushes dynamic bodies.
//
// Writing the Transform of a dynamic body (the ball's forward motion every step, its steering every frame)
// moves the body at once and keeps its velocity. The physics writes the body's pose back to the Transform
// after each step.
#include "platform/scene/component.h"
#include "platform/scene/not_copied.h"

namespace qe {

namespace detail {
struct BodyProxy;
struct ProxyAccess;
}  // namespace detail

class Rigidbody : public Component {
 public:
  static void describe(TypeBuilder<Rigidbody>& t);
  float mass = 1;
  bool use_gravity = true;
  bool is_kinematic = false;
  float drag = 0;  // per second: each step scales the velocity by 1 / (1 + drag * step)
  float angular_drag = 0.05f;
  // Passes of the contact solver over the bodies this one touches (the most any of them asks for): fewer
  // make a heap of bodies cheaper and a little softer.
  int solver_iterations = 10;
  // A loose piece (a burst's spheres): a body whose one collider is a solid sphere on its own object is
  // stepped by the physics' own loop for loose pieces, at a fraction of a full body's cost. It falls, is
  // pushed, rolls and rests on the colliders and the other pieces it meets as a full body does, and is pushed
  // by what moves into it, but it pushes nothing of the full physics back, takes part in no contact or
  // trigger events, and once it has fallen far below everything it could land on it rests where it is.
  // Any other body ignores the flag.
  bool debris = false;

  Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  void add_velocity(const Vec3& dv);  // an instant change, whatever the mass (the ball's jump)
  Vec3 angular_velocity() const;      // radians per second, world axes
  void set_angular_velocity(const Vec3& w);
  // A force acting over the next physics step: the velocity changes by f / mass * step length.
  void add_force(const Vec3& f);
  // See PhysicsWorld::add_explosion_force.
  void add_explosion_force(float force, const Vec3& centre, float radius, float upward_modifier);
  bool is_sleeping() const;
  void wake_up();

  // For an object made ahead, outside the scene: the memory of its physics body and of what the physics keeps
  // of it are taken now, so that the frame that brings many in (a burst's pieces) does not ask for them one
  // by one.
  void prepare_ahead();
  ~Rigidbody() override;

 private:
  friend struct detail::ProxyAccess;
  // A copy has the fields; it starts at rest, with no forces, and joins the physics on its own.
  NotCopied<detail::BodyProxy*> proxy_;
  // Held until the body joins the physics (it does at the next step after it is created or shown).
  NotCopied<Vec3> velocity_{Vec3(0)}, angular_velocity_{Vec3(0)}, force_{Vec3(0)};
  // Taken by prepare_ahead, with a body built in it that has no shape or mass yet, until the physics takes
  // it.
  NotCopied<void*> body_slot_{nullptr};
  NotCopied<detail::BodyProxy*> proxy_ahead_{nullptr};
};

}  // namespace qe
