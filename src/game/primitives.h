#pragma once
// Objects made in code rather than from a template.
#include <string>

#include "platform/scene/world.h"

namespace qe {
class MeshRenderer;
class Rigidbody;
}  // namespace qe

namespace quillane {

// A unit-diameter sphere with its renderer and a sphere collider (on the burst layer: the track's sweeper
// ignores it), active, at the origin: one kept ready if there is one (see keep_spheres_ready).
qe::GameObject* create_sphere_primitive(qe::World& w, std::string name);
// From now on `count` spheres are kept ready, made a few a frame, for a frame that makes many at once.
void keep_spheres_ready(qe::World& w, size_t count);
size_t spheres_ready(const qe::World& w);

// The same sphere with a loose rigid body (Rigidbody::debris) added after its collider, its other fields as a
// fresh body's: a burst's piece. Kept ready as the plain spheres are, so that the frame of a burst does not
// add 125 bodies one by one.
struct LooseSphere {
  qe::GameObject* object;
  qe::MeshRenderer* renderer;
  qe::Rigidbody* body;
};
LooseSphere create_loose_sphere(qe::World& w, std::string name);
void keep_loose_spheres_ready(qe::World& w, size_t count);
size_t loose_spheres_ready(const qe::World& w);

}  // namespace quillane
