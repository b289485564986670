#pragma once
// Objects made in code rather than from a template.
#include <string>

#include "platform/scene/world.h"

namespace quillane {

// A unit-diameter sphere with its renderer and a sphere collider (on the burst layer: the track's sweeper
// ignores it), active, at the origin.
qe::GameObject* create_sphere_primitive(qe::World& w, std::string name);

}  // namespace quillane
