#include "platform/physics/physics.h"

namespace qe {

namespace {
// The fields every collider has (declared on the base class, registered for each concrete type).
template <class T>
void collider_fields(TypeBuilder<T>& t) {
  t.field("center", static_cast<Vec3 T::*>(&Collider::center));
  t.field("is_trigger", static_cast<bool T::*>(&Collider::trigger));
  t.field("layer", static_cast<int T::*>(&Collider::layer));
}
}  // namespace

void register_physics_types(Registry& r) {
  r.add<Rigidbody>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("use_gravity", &Rigidbody::use_gravity);
    t.field("is_kinematic", &Rigidbody::is_kinematic);
    t.field("drag", &Rigidbody::drag);
    t.field("angular_drag", &Rigidbody::angular_drag);
  });
  r.add<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size);
    collider_fields(t);
  });
  r.add<SphereCollider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
    t.field("radius", &SphereCollider::radius);
    collider_fields(t);
  });
}

}  // namespace qe
