#pragma once
// Objects made in code rather than from a template.
#include <string>

#include "platform/scene/world.h"

namespace qe {
class MeshRenderer;
class Rigidbody;
}  // namespace qe

namespace quillane {

// A burst's piece: a unit-diameter sphere with its renderer, a sphere collider (on the burst layer: the
// track's sweeper ignores it) and a loose rigid body (Rigidbody::debris; its other fields as a fresh body's),
// added in that order, active, at the origin; one kept ready if there is one. With its renderer and body, so
// that the caller need not look them up.
struct LooseSphere {
  qe::GameObject* object;
  qe::MeshRenderer* renderer;
  qe::Rigidbody* body;
};
LooseSphere create_loose_sphere(qe::World& w, std::string name);
// From now on `count` of them are kept ready, made a few a frame, for a frame that makes many at once.
void keep_loose_spheres_ready(qe::World& w, size_t count);
size_t loose_spheres_ready(const qe::World& w);

}  // namespace quillane
