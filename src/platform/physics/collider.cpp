/*
 * Finds the body a collider belongs to and describes the fields of the concrete colliders, which
 * add their own size or radius and share collider_fields for the rest.
 */
#include "platform/physics/collider.h"

#include "platform/physics/bullet_world.h"
#include "platform/scene/registry.h"

namespace qe {

Collider::~Collider() {
  delete proxy_ahead_;
}

Rigidbody* Collider::attached_rigidbody() const {
  // Starts at the collider's own object, so the nearest body wins; a destroyed one is passed over
  // and the search goes on upwards.
  for (GameObject* o = &game_object(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* r = dynamic_cast<Rigidbody*>(c.get()))
        if (!r->destroyed()) return r;
  return nullptr;
}

namespace {
// The fields every collider has (declared on the base class, described for each concrete type).
template <class T>
void collider_fields(TypeBuilder<T>& t) {
  // A pointer to a base class member has the type Vec3 Collider::*, so it is cast to a member of
  // T.
  t.field("center", static_cast<Vec3 T::*>(&Collider::center));
  t.field("is_trigger", static_cast<bool T::*>(&Collider::trigger));
  t.field("layer", static_cast<int T::*>(&Collider::layer));
}
}  // namespace

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.field("size", &BoxCollider::size);
  collider_fields(t);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  t.field("radius", &SphereCollider::radius);
  collider_fields(t);
}

}  // namespace qe
