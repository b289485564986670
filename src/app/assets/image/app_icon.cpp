// The game's own icon, for the desktop menu and the window: the ball rolling down the road towards the
// horizon, on a rounded tile. Drawn at any size from one design on a 512-unit square, so each size is sharp
// rather than scaled from another.

#include <cmath>

#include "generators.h"
#include "sdf.h"

namespace quillane::imggen {

Canvas app_icon(int size) {
  const float px = 512.f / float(size);  // design units per pixel
  const vec3 sky_top = hex(0x5dbdf2), sky_low = hex(0xcdeeff), ground = hex(0x41546b);
  const vec3 sand = hex(0xf1e3c4), sand_far = hex(0xd9c8a6), edge = hex(0xd9673f);
  const vec3 warm = hex(0xff7a3d), cream = hex(0xfff3df), shade = hex(0xa83a1c);
  const vec2 vanish(256, 196), ball(256, 350);
  constexpr float kBallR = 84.f, kHorizon = 196.f;

  Canvas c(size, size);
  c.shade([&](vec2 pixel) {
    const vec2 p = pixel * px;
    const auto cover = [px](float d) { return coverage(d / px); };
    const float tile = rounded_box(p, vec2(256), vec2(232), 88.f);
    vec4 out(sky_top, 0.f);
    if (cover(tile) <= 0.f) return out;

    // Sky over the horizon, the dark land beyond the walls under it.
    vec3 rgb = p.y < kHorizon ? mix(sky_top, sky_low, smoothstep(40.f, kHorizon, p.y)) : ground;
    // The road narrows to the vanishing point; its orange edges run along both sides.
    const float road =
        polygon(p, {{vanish.x - 4, vanish.y}, {vanish.x + 4, vanish.y}, {470, 512}, {42, 512}});
    const float edges =
        polygon(p, {{vanish.x - 6, vanish.y}, {vanish.x + 6, vanish.y}, {500, 512}, {12, 512}});
    rgb = mix(rgb, edge, cover(edges));
    rgb = mix(rgb, mix(sand_far, sand, smoothstep(kHorizon, 512.f, p.y)), cover(road));
    // The trail the ball leaves behind it, widening towards the viewer.
    const float trail =
        polygon(p, {{ball.x - 40, ball.y}, {ball.x + 40, ball.y}, {ball.x + 70, 512}, {ball.x - 70, 512}});
    rgb = mix(rgb, vec3(1.f), 0.55f * cover(trail) * smoothstep(512.f, ball.y, p.y));
    // A soft shadow under the ball.
    const vec2 s = (p - vec2(ball.x, ball.y + kBallR * 0.86f)) / vec2(kBallR * 1.05f, 24.f);
    rgb = mix(rgb, ground, 0.45f * (1.f - smoothstep(0.6f, 1.f, glm::length(s))));

    // The ball: orange with a cream band round it, lit from the upper left.
    const float disc = circle(p, ball, kBallR);
    if (cover(disc) > 0.f) {
      const vec2 q = (p - ball) / kBallR;
      const float z = std::sqrt(std::max(0.f, 1.f - glm::dot(q, q)));
      const float band = std::abs(q.x * 0.94f + q.y * 0.34f) - 0.2f * z - 0.04f;
      vec3 b = mix(cream, warm, std::clamp(0.5f + band * kBallR / px, 0.f, 1.f));
      const float light = std::clamp(
          glm::dot(glm::vec3(q.x, q.y, z), glm::normalize(glm::vec3(-0.5f, -0.6f, 0.62f))), 0.f, 1.f);
      b = mix(mix(shade, b, 0.35f + 0.65f * light), vec3(1.f), 0.6f * std::pow(light, 24.f));
      rgb = mix(rgb, b, cover(disc));
    }
    return vec4(rgb, cover(tile));
  });
  return c;
}

}  // namespace quillane::imggen
