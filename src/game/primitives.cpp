#include "game/primitives.h"

#include "game/layers.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace quillane {

qe::GameObject* create_sphere_primitive(qe::World& w, std::string name) {
  qe::GameObject* o = w.create_object(std::move(name));
  auto* r = o->add_component<qe::MeshRenderer>();
  r->mesh = w.assets().find<qe::Mesh>("sphere");
  auto* c = o->add_component<qe::SphereCollider>();
  c->radius = 0.5f;
  c->layer = layer::kBurst;
  return o;
}

}  // namespace quillane
