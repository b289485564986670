#include "platform/physics/collider.h"

#include "platform/physics/bullet_world.h"

namespace qe {

void Collider::awake() {
  if (auto* p = world().subsystem<PhysicsWorld>()) p->impl().add(*this);
}

void Collider::on_destroy() {
  if (proxy_)
    if (auto* p = world().subsystem<PhysicsWorld>()) p->impl().remove(*this);
}

Rigidbody* Collider::attached_rigidbody() const {
  for (GameObject* o = &game_object(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* r = dynamic_cast<Rigidbody*>(c.get()))
        if (!r->destroyed()) return r;
  return nullptr;
}

}  // namespace qe
