#pragma once
// Low-poly surfaces: a jittered grid cut into flat triangles, each lit as a facet of a bumpy
// relief, repeating every `cells` cells so the result tiles.

#include <array>
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace quillane::imggen {

// A triangle's distance as the largest of its three edge distances: exact inside, slightly
// short just outside a corner, which is all that blending neighbouring facets needs.
class Triangle {
 public:
  Triangle() = default;
  Triangle(vec2 a, vec2 b, vec2 c);
  float operator()(vec2 p) const {
    float d = -1e9f;
    for (const vec3& e : edges_) d = std::max(d, e.x * p.x + e.y * p.y + e.z);
    return d;
  }

 private:
  std::array<vec3, 3> edges_{};  // outward unit normal (x, y) and offset
};

// Picks the colour at p among flat facets, blending the two nearest over one pixel so the
// shared edges are smooth. distance(i) and colour(i) describe facet i of n.
template <class Distance, class Colour>
vec3 blend_facets(int n, Distance&& distance, Colour&& colour) {
  float best = 1e9f, second = 1e9f;
  int bi = 0, si = 0;
  for (int i = 0; i < n; ++i) {
    const float d = distance(i);
    if (d < best) {
      second = best;
      si = bi;
      best = d;
      bi = i;
    } else if (d < second) {
      second = d;
      si = i;
    }
  }
  const float t = std::clamp(0.5f + (second - best) * 0.5f, 0.f, 1.f);
  return mix(colour(si), colour(bi), t);
}

class FacetMesh {
 public:
  // cells x cells grid cells of cell_px pixels; relief scales how strongly facets tilt.
  FacetMesh(int cells, float cell_px, float relief, uint32_t seed);

  // Sets every facet's colour from f(light, id): light is a Lambert term in 0..1 for light
  // from the upper left, id a per-facet random number.
  template <class F>
  void colour(F&& f) {
    for (Facet& facet : facets_) facet.colour = f(facet.light, facet.id);
  }

  // The colour at p; neighbouring facets blend over one pixel so edges are smooth.
  vec3 at(vec2 p) const;

 private:
  struct Facet {
    Triangle shape;
    float light;
    uint32_t id;
    vec3 colour;
  };

  int cells_;
  float cell_;
  std::vector<Facet> facets_;  // two per cell, row by row
};

}  // namespace quillane::imggen
