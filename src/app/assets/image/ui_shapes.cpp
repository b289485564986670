// Panels, the shadow under the ball, the plain white texture and the diamond's facets.

#include <cmath>

#include "facets.h"
#include "generators.h"
#include "sdf.h"

namespace quillane::imggen {

Canvas rounded_panel(float radius) {
  // The shape runs to the image border so stretched nine-slice edges stay fully opaque.
  Canvas c(128, 128, vec4(1, 1, 1, 0));
  shade_shape(
      c, [&](vec2 p) { return rounded_box(p, vec2(64), vec2(64), radius); },
      [](vec2, float a) { return vec4(1, 1, 1, a); });
  return c;
}

Canvas round_panel() {
  Canvas c(128, 128, vec4(1, 1, 1, 0));
  shade_shape(
      c, [](vec2 p) { return circle(p, vec2(64), 63.f); }, [](vec2, float a) { return vec4(1, 1, 1, a); });
  return c;
}

Canvas white_texture() {
  return Canvas(4, 4, vec4(1.f));
}

Canvas blob_shadow() {
  Canvas c(128, 128, vec4(0, 0, 0, 0));
  c.shade([](vec2 p) {
    const float r2 = glm::dot(p - vec2(64), p - vec2(64)) / (62.f * 62.f);
    const float k = std::max(0.f, 1.f - r2);
    // Dense core, long soft tail: reads as a contact shadow rather than a disc.
    return vec4(0, 0, 0, 0.72f * k * k * (0.55f + 0.45f * k));
  });
  return c;
}

Canvas diamond_texture() {
  FacetMesh mesh(4, 16.f, 10.f, 0xd1a3u);
  const vec3 deep = hex(0x1f6fd6), mid = hex(0x35b8f0), bright = hex(0xb8f6ff);
  mesh.colour([&](float l, uint32_t id) {
    const vec3 col = l < 0.6f ? mix(deep, mid, l / 0.6f) : mix(mid, bright, (l - 0.6f) / 0.4f);
    return (id & 15u) == 3u ? mix(col, vec3(1.f), 0.6f) : col;  // the odd sparkling facet
  });
  Canvas c(64, 64);
  c.shade([&](vec2 p) { return vec4(mesh.at(p), 1.f); });
  return c;
}

}  // namespace quillane::imggen
