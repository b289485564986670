#pragma once
// Colliders: the shapes the physics sees. A collider on an object with a Rigidbody (on the object itself or
// an ancestor) is part of that body; a collider with no body is static. Static colliders may still be moved
// through their Transform (sliding hazards, the sweeper behind the ball): the physics notices the move from
// the Transform's version and moves the collider with it.
//
// Sizes are in the object's own units and scale with its world scale: a SphereCollider of radius 0.5 on an
// object scaled 0.4 is 0.4 across. A collider takes part while it is enabled and its object is active in the
// hierarchy; hidden, it leaves the physics (with no exit events) and comes back when shown.
#include "platform/scene/component.h"
#include "platform/scene/not_copied.h"

namespace qe {

class Rigidbody;
namespace detail {
struct ColliderProxy;
struct ProxyAccess;
}  // namespace detail

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere };

  Vec3 center{0};        // offset of the shape in the object's own frame
  bool trigger = false;  // scene field "is_trigger": reports overlaps, pushes nothing
  int layer = 0;         // 0..31: the game names them and sets the matrix (PhysicsWorld)

  bool is_trigger() const { return trigger; }
  // The body this collider belongs to: a Rigidbody on its object or the nearest ancestor with one.
  Rigidbody* attached_rigidbody() const;
  Shape shape() const { return shape_; }
  ~Collider() override;

 protected:
  explicit Collider(Shape s) : shape_(s) {}

 private:
  friend struct detail::ProxyAccess;
  Shape shape_;
  // A copy has the fields and none of the physics state: it joins the physics on its own.
  NotCopied<detail::ColliderProxy*> proxy_;
  // Made ahead with its body (Rigidbody::prepare_ahead) until the physics takes it.
  NotCopied<detail::ColliderProxy*> proxy_ahead_{nullptr};
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  static void describe(TypeBuilder<BoxCollider>& t);
  Vec3 size{1};  // full edge lengths
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  static void describe(TypeBuilder<SphereCollider>& t);
  float radius = 0.5f;  // scaled by the largest axis of the object's world scale
};

}  // namespace qe
