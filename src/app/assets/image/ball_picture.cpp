// The picture of a ball for the shop and the my-balls screen: the skin wrapped round a lit sphere, seen a
// little from above and turned, so that its pattern and one pole show.

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "generators.h"

namespace quillane::imggen {
namespace {

// Bilinear sample of an equirectangular skin; u wraps, v clamps.
vec3 sample(const Canvas& skin, float u, float v) {
  const float x = u * float(skin.width) - 0.5f,
              y = std::clamp(v * float(skin.height) - 0.5f, 0.f, float(skin.height - 1));
  const int x0 = int(std::floor(x)), y0 = int(y);
  const float tx = x - float(x0), ty = y - float(y0);
  auto at = [&](int xi, int yi) {
    xi = ((xi % skin.width) + skin.width) % skin.width;
    yi = std::min(yi, skin.height - 1);
    return vec3(skin.row(yi)[xi]);
  };
  const vec3 top = mix(at(x0, y0), at(x0 + 1, y0), tx);
  const vec3 bottom = mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return mix(top, bottom, ty);
}

}  // namespace

Canvas ball_picture(const Canvas& skin, int size) {
  Canvas c(size, size);
  const float radius = float(size) * 0.5f - 2.f;
  const vec2 centre(float(size) * 0.5f);
  // From the viewer's space to the skin's: tipped 25 degrees towards the viewer, turned 35 degrees.
  const glm::mat3 to_skin = glm::mat3(glm::rotate(glm::mat4(1.f), glm::radians(35.f), vec3(0, 1, 0)) *
                                      glm::rotate(glm::mat4(1.f), glm::radians(25.f), vec3(1, 0, 0)));
  const vec3 light = glm::normalize(vec3(-0.45f, 0.65f, 0.6f));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      vec2 p = (vec2(float(x) + 0.5f, float(y) + 0.5f) - centre) / radius;
      const float r = glm::length(p);
      const float alpha = coverage((r - 1.f) * radius);
      // Pixels outside take the colour of the rim next to them, so that filtering leaves no dark fringe.
      if (r > 0.995f) p *= 0.995f / r;
      const vec3 n(p.x, -p.y, std::sqrt(std::max(0.f, 1.f - glm::dot(p, p))));
      const vec3 d = to_skin * n;
      const float u = std::atan2(d.z, d.x) / (2 * kPi);
      const float v = 0.5f - std::asin(std::clamp(d.y, -1.f, 1.f)) / kPi;
      const vec3 albedo = sample(skin, u < 0 ? u + 1 : u, v);
      const float diffuse = 0.42f + 0.58f * std::max(0.f, glm::dot(n, light));
      const vec3 half = glm::normalize(light + vec3(0, 0, 1));
      const float shine = std::pow(std::max(0.f, glm::dot(n, half)), 40.f) * 0.45f;
      const float rim = 1.f - 0.25f * std::pow(1.f - n.z, 3.f);
      const vec3 col = glm::clamp(albedo * diffuse * rim + vec3(shine), vec3(0.f), vec3(1.f));
      c.at(x, y) = vec4(col, alpha);
    }
  return c;
}

}  // namespace quillane::imggen
