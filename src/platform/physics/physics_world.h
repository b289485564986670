#pragma once
// The physics subsystem: one Bullet world for the scene. The app adds it once:
//   world.add_subsystem(std::make_unique<qe::PhysicsWorld>());
// Each fixed step (1/120 s) it takes in what changed since the last step (Transform moves, objects shown or
// hidden, colliders made or destroyed, field changes), runs one Bullet step of exactly that length, writes
// the dynamic bodies back to their Transforms and then delivers the contact and trigger events. With time
// scale 0 the core runs no steps, and nothing moves.
//
// Events go to the components of both colliders' objects, and also to the object of a collider's Rigidbody
// when that is an ancestor (the ball hears what its pickup trigger meets). They go out after the step,
// ordered by the creation order of the two colliders; a collider destroyed by an earlier handler takes no
// further part.
//   on_collision_enter  once when two solid colliders start touching, not again while they stay in touch. A
//   body
//                       moved through its Transform is swept along the move, so a thin wall it jumps over in
//                       one step still reports (the move itself is not stopped).
//   on_trigger_enter    when a collider (solid or trigger) starts to overlap a trigger, whatever moves: a
//   body,
//                       a static collider or a trigger moved through its Transform. Overlap is exact: the
//                       shapes share volume.
//   on_trigger_exit     when it stops. A collider that is destroyed, hidden or disabled while inside a
//   trigger
//                       (or whose trigger is) leaves with no exit event; shown again, it enters again.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/world.h"

namespace qe {

class Collider;
class Rigidbody;

// Colliders sit on layers 0..31 (the collider's `layer` field); what a layer stands for is the game's to say.
constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld : public Subsystem, private ComponentWatcher {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  // Rigid bodies and colliders join the physics at their creation step and leave at their destruction.
  void attached(World& w) override;

  Vec3 gravity() const;
  void set_gravity(const Vec3& g);

  // The collision matrix: whether colliders on layers a and b see each other (contacts, triggers, sweeps).
  // Every pair does until told otherwise. Meant to be set at start-up: a change re-inserts every collider at
  // the next step.
  void set_layers_collide(int a, int b, bool collide);
  bool layers_collide(int a, int b) const;

  // Colliders (solid and triggers) whose shape touches the sphere, in creation order. Moves made since the
  // last step count. A radius of 0 or less asks about a point.
  std::vector<Collider*> overlap_sphere(const Vec3& centre, float radius, uint32_t layer_mask = kAllLayers);

  // An explosion at `centre`: the body's centre is pushed away from the centre lowered by `upward_modifier`
  // (so bodies beside it are lifted), with a strength falling linearly from `force` at the centre to 0 at
  // `radius` (distance from the real centre to the body's centre; nothing at or beyond it, nothing for a
  // radius of 0 or less). The push acts as a force over the next physics step: the velocity changes by
  // strength / mass * step length. Kinematic bodies are not pushed.
  void add_explosion_force(Rigidbody& body, float force, const Vec3& centre, float radius,
                           float upward_modifier);

  // As many as `count` loose pieces (Rigidbody::debris) may arrive together (a burst): the memory their loop
  // works in is taken and written now, so that the steps right after they arrive find its pages there rather
  // than fault them in one by one. Nothing the game sees changes.
  void expect_loose_pieces(size_t count);

  void step_physics(float dt) override;
  // The colliders destroyed this frame leave Bullet together (see flush_leaving).
  void after_frame() override;
  // The frame of a scene load and the one after it (the new scene's colliders come in) free nothing.
  void on_scene_switched() override { load_frames_left_ = 2; }
  void dump(Json& state) override;

  // Static colliders laid ahead of everything that moves enter Bullet a few a step, and at once when anything
  // could meet them (on by default). Nothing the game sees depends on it; tests compare the two.
  void set_deferred_entry(bool on);
  // When every collider in Bullet leaves together (a scene that goes), Bullet's list and broadphase are
  // emptied at once rather than one removal each, and the broadphase's memory goes back over the next frames;
  // a batch of colliders leaving together leaves Bullet's list and trees without a removal each (on by
  // default). Nothing the game sees depends on it; tests compare the two.
  void set_bulk_leave(bool on);
  // overlap_sphere tells what the sphere touches by its own test of the shapes as Bullet's narrowphase sees
  // them (on by default), or by Bullet's closest-point test, which takes thousands of instructions a box.
  // Tests compare the two.
  void set_exact_queries(bool on);

  // Counts for the state dump and tests.
  size_t collider_count() const;
  size_t objects_in_bullet() const;
  size_t touching_pairs() const;
  size_t colliders_waiting() const;  // static colliders not yet in Bullet (taken in or not)

  // The Bullet side (physics/ internals only).
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  void component_awake(Component& c) override;
  void component_destroyed(Component& c) override;
  void destructions_begin() override;
  void destructions_end() override;
  // Acts on the destructions gathered so far in a pass (before anything else is asked of the physics).
  void settle() const;
  std::unique_ptr<Impl> impl_;
  World* world_ = nullptr;
  int load_frames_left_ = 0;
};

// The force add_explosion_force applies to a body whose centre is at `body_centre` (zero beyond the radius).
Vec3 explosion_force(const Vec3& body_centre, float force, const Vec3& centre, float radius,
                     float upward_modifier);

// The world's physics (asserts that the app added one).
PhysicsWorld& physics();

}  // namespace qe
