#pragma once
// The later shop balls: gems, metals, a moon, a candy twist and a small earth.
#include "canvas.h"
#include "sphere_map.h"

namespace quillane::imggen {

struct GemColours {
  vec3 deep, mid, light;
};
Canvas gem_ball(const SphereMap& map, const GemColours& c, int facets, uint32_t seed);
struct MetalColours {
  vec3 dark, mid, bright;
};
Canvas metal_ball(const SphereMap& map, const MetalColours& c);
Canvas moon_ball(const SphereMap& map);
Canvas candy_ball(const SphereMap& map);
Canvas earth_ball(const SphereMap& map);

}  // namespace quillane::imggen
