#pragma once
// The physics subsystem: one Bullet world for the scene. The app adds it once:
//   world.add_subsystem(std::make_unique<qe::PhysicsWorld>());
// Each fixed step (1/120 s) it takes in the Transform moves made since the last step, runs one Bullet step of
// exactly that length, writes the dynamic bodies back to their Transforms and then delivers the contact and
// trigger events. With time scale 0 the core runs no steps, and nothing moves.
//
// Events go to the components of both objects (and to the object of an attached Rigidbody), ordered by the
// creation order of the two colliders:
//   on_collision_enter  once when two solid colliders start touching (a fast body moved through its Transform
//                       is swept along the move, so a thin wall it jumps over in one step still reports)
//   on_trigger_enter    when a collider starts overlapping a trigger, whatever moves
//   on_trigger_exit     when it stops; a collider that is destroyed, hidden or disabled inside a trigger leaves
//                       with no exit event
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/world.h"

namespace qe {

class Collider;
class Rigidbody;

constexpr uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  Vec3 gravity() const;
  void set_gravity(const Vec3& g);

  // The collision matrix: whether colliders on layers a and b see each other (contacts, triggers, sweeps).
  // Meant to be set at start-up: a change re-inserts every collider at the next step.
  void set_layers_collide(int a, int b, bool collide);
  bool layers_collide(int a, int b) const;

  // Colliders (solid and triggers) whose shape touches the sphere, in creation order.
  std::vector<Collider*> overlap_sphere(const Vec3& centre, float radius, uint32_t layer_mask = kAllLayers);

  // An explosion at `centre`: the body's centre is pushed away from the centre lowered by `upward_modifier`
  // (so bodies beside it are lifted), with a strength falling linearly from `force` at the centre to 0 at
  // `radius` (distance from the real centre to the body's centre; nothing at or beyond it). The push acts as a
  // force over one physics step: the velocity changes by strength / mass * step length.
  void add_explosion_force(Rigidbody& body, float force, const Vec3& centre, float radius, float upward_modifier);

  void step_physics(float dt) override;
  void dump(Json& state) override;

  // Counts for the state dump and tests.
  size_t collider_count() const;
  size_t objects_in_bullet() const;
  size_t touching_pairs() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// The force add_explosion_force applies to a body whose centre is at `body_centre` (zero beyond the radius).
Vec3 explosion_force(const Vec3& body_centre, float force, const Vec3& centre, float radius, float upward_modifier);

// The world's physics (asserts that the app added one).
PhysicsWorld& physics();

}  // namespace qe
