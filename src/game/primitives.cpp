#include "game/primitives.h"

#include "game/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace quillane {

namespace {
void build_loose_sphere(qe::World& w, qe::GameObject& o) {
  auto* r = o.add_component<qe::MeshRenderer>();
  r->mesh = w.assets().find<qe::Mesh>("sphere");
  auto* c = o.add_component<qe::SphereCollider>();
  c->radius = 0.5f;
  c->layer = layer::kBurst;
  o.add_component<qe::Rigidbody>()->debris = true;
}
}  // namespace

LooseSphere create_loose_sphere(qe::World& w, std::string name) {
  qe::GameObject* o = w.create_ready(build_loose_sphere, std::move(name));
  // Its components as build_loose_sphere added them: a burst takes 125, and a search by type for each would
  // cost as much as the rest of the piece.
  const auto& parts = o->components();
  return {o, static_cast<qe::MeshRenderer*>(parts[0].get()), static_cast<qe::Rigidbody*>(parts[2].get())};
}

void keep_loose_spheres_ready(qe::World& w, size_t count) {
  w.keep_ready(build_loose_sphere, count);
  if (auto* physics = w.subsystem<qe::PhysicsWorld>()) physics->expect_loose_pieces(count);
}

size_t loose_spheres_ready(const qe::World& w) {
  return w.ready_made(build_loose_sphere);
}

}  // namespace quillane
