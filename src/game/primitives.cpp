/*
 * Makes burst spheres through the world's stock of ready-made objects. The three public functions
 * pass the same build_sphere, which ties a request to the spheres kept ready for it.
 */
#include "game/primitives.h"

#include "game/layers.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace quillane {

namespace {
void build_sphere(qe::World& w, qe::GameObject& o) {
  auto* r = o.add_component<qe::MeshRenderer>();
  r->mesh = w.assets().find<qe::Mesh>("sphere");
  auto* c = o.add_component<qe::SphereCollider>();
  // Half the unit diameter, so the collider matches the sphere.
  c->radius = 0.5f;
  c->layer = layer::kBurst;
}
}  // namespace

qe::GameObject* create_sphere_primitive(qe::World& w, std::string name) {
  return w.create_ready(build_sphere, std::move(name));
}

void keep_spheres_ready(qe::World& w, size_t count) {
  w.keep_ready(build_sphere, count);
}

size_t spheres_ready(const qe::World& w) {
  return w.ready_made(build_sphere);
}

}  // namespace quillane
