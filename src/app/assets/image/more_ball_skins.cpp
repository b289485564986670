#include "more_ball_skins.h"

#include <array>
#include <cmath>
#include <vector>

#include "noise.h"

namespace quillane::imggen {
namespace {

template <class F>
Canvas paint(const SphereMap& map, F&& f) {
  Canvas c(map.width(), map.height());
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) c.at(x, y) = vec4(f(map.dir(x, y), x, y), 1.f);
  return c;
}

}  // namespace

// Flat facets round jittered sites, each lit by a fixed light as a cut stone is, with bright edges where two
// facets meet.
Canvas gem_ball(const SphereMap& map, const GemColours& c, int facets, uint32_t seed) {
  std::vector<vec3> sites;
  std::vector<float> glint;
  const vec3 light = glm::normalize(vec3(-0.4f, 0.8f, 0.45f));
  for (int i = 0; i < facets; ++i) {
    const uint32_t h = hash(uint32_t(i) * 17u + seed);
    const vec3 jitter = vec3(unit(h), unit(hash(h)), unit(hash(h + 3u))) - 0.5f;
    const vec3 s = glm::normalize(fibonacci_point(i, facets) + jitter * 0.3f);
    sites.push_back(s);
    // How a facet catches the light: by its tilt, plus a little of its own.
    glint.push_back(
        std::clamp(0.5f + 0.6f * glm::dot(s, light) + (unit(hash(h + 7u)) - 0.5f) * 0.9f, 0.f, 1.f));
  }
  const float ra = map.row_angle();
  return paint(map, [&](vec3 d, int, int) {
    float best = -2.f, second = -2.f;
    size_t bi = 0;
    for (size_t i = 0; i < sites.size(); ++i) {
      const float s = glm::dot(d, sites[i]);
      if (s > best) {
        second = best;
        best = s;
        bi = i;
      } else if (s > second) {
        second = s;
      }
    }
    const float g = glint[bi];
    vec3 col = g < 0.5f ? mix(c.deep, c.mid, g * 2.f) : mix(c.mid, c.light, (g - 0.5f) * 2.f);
    // Distance to the facet edge in rows, from the gap between the two best scores.
    const float edge = (best - second) / (ra * 2.f);
    return mix(col, c.light, coverage(edge - 0.3f) * 0.55f);
  });
}

// Polished metal: the sky and the ground reflected as soft bands across the ball, fine brushing along the
// turn, and a ring of rivets round the middle.
Canvas metal_ball(const SphereMap& map, const MetalColours& c) {
  const float ra = map.row_angle();
  const CoarseField<float> sheen(map, 4, [](vec3 d) { return fbm(d * 2.5f, 2, 0x4du) - 0.5f; });
  std::array<vec3, 16> rivets;
  for (int i = 0; i < 16; ++i) rivets[size_t(i)] = from_lat_lon(0.f, 2 * kPi * float(i) / 16.f);
  return paint(map, [&](vec3 d, int x, int y) {
    const float lat = map.latitude(y);
    const float band = 0.5f + 0.5f * std::sin(lat * 3.2f + sheen.at(x, y) * 2.f);
    vec3 col = band < 0.5f ? mix(c.dark, c.mid, band * 2.f) : mix(c.mid, c.bright, (band - 0.5f) * 2.f);
    col = shade_by(col, (unit(hash(x, y / 3, 0x77u)) - 0.5f) * 0.06f);
    // A raised seam at the equator with its rivets.
    const float seam = std::abs(lat) / ra;
    col = mix(col, c.dark, coverage(seam - 2.5f) * 0.8f);
    float nearest = -1.f;
    for (const vec3& r : rivets) nearest = std::max(nearest, glm::dot(d, r));
    const float dist = std::sqrt(std::max(0.f, 2.f - 2.f * nearest)) / ra;
    col = mix(col, c.bright, coverage(dist - 4.f));
    return mix(col, c.dark, coverage(std::abs(dist - 4.5f) - 0.6f) * 0.6f);
  });
}

// Grey dust with craters of many sizes: a dark floor, a light rim on the side of the sun.
Canvas moon_ball(const SphereMap& map) {
  const vec3 dust = hex(0xc9c6c0), dark = hex(0x8f8b85), rim = hex(0xf0eee8);
  const float ra = map.row_angle();
  const CoarseField<float> mare(map, 4, [](vec3 d) { return fbm(d * 2.f, 3, 0x3cu); });
  Canvas canvas = paint(map, [&](vec3, int x, int y) {
    const float m = smoothstep(0.45f, 0.65f, mare.at(x, y));
    return shade_by(mix(dust, dark, m * 0.7f), (unit(hash(x, y, 0x15u)) - 0.5f) * 0.05f);
  });
  for (int i = 0; i < 34; ++i) {
    const uint32_t h = hash(uint32_t(i) * 29u + 11u);
    const vec3 at = glm::normalize(fibonacci_point(i, 34) +
                                   (vec3(unit(h), unit(hash(h)), unit(hash(h + 1u))) - 0.5f) * 0.4f);
    const float r = 3.f + unit(hash(h + 2u)) * unit(hash(h + 5u)) * 13.f;
    const Tangent frame(at, 0.f, ra);
    stamp(
        canvas, map, frame, at, r + 2.f, [r](vec2 q) { return glm::length(q - vec2(-0.6f, 0.6f)) - r; }, rim,
        0.9f);
    stamp(
        canvas, map, frame, at, r, [r](vec2 q) { return glm::length(q) - r * 0.92f; }, dark, 0.85f);
  }
  return canvas;
}

// Red and white stripes twisting from pole to pole, like a sweet.
Canvas candy_ball(const SphereMap& map) {
  const vec3 red = hex(0xe63950), white = hex(0xfff5f5), pink = hex(0xff9fb2);
  const float ra = map.row_angle();
  constexpr float stripes = 6.f, twist = 2.2f;
  return paint(map, [&](vec3, int x, int y) {
    const float lat = map.latitude(y), lon = map.longitude(x);
    const float u = wrap((lon + lat * twist) * stripes / (2 * kPi), 1.f);
    // Edge distance in rows: the stripe runs at a slant, so a row spans more of it.
    const float slope = std::sqrt(1.f + twist * twist * map.cos_latitude(y) * map.cos_latitude(y));
    const float px = (2 * kPi / stripes) * std::max(0.08f, map.cos_latitude(y)) / ra / slope;
    const float across = std::abs(u - 0.5f) - 0.22f;
    const float thin = std::abs(std::abs(u - 0.5f) - 0.36f) - 0.025f;
    vec3 col = mix(white, red, coverage(across * px));
    return mix(col, pink, coverage(thin * px));
  });
}

// Blue seas, green and sandy lands, white caps and a few clouds.
Canvas earth_ball(const SphereMap& map) {
  const vec3 deep = hex(0x1f5fbf), shallow = hex(0x3fa0e8), land = hex(0x4fae4a), high = hex(0x2f7d3a),
             sand = hex(0xe6d28a), ice = hex(0xf4f8ff);
  const CoarseField<vec3> field(map, 2, [](vec3 d) {
    return vec3(fbm(d * 2.2f, 4, 0xe1u), fbm(d * 5.f, 2, 0xe2u), fbm(d * 3.f + vec3(7.f), 3, 0xe3u));
  });
  return paint(map, [&](vec3 d, int x, int y) {
    const vec3 f = field.at(x, y);
    const float h = f.x + (f.y - 0.5f) * 0.25f;
    vec3 col = mix(deep, shallow, smoothstep(0.35f, 0.52f, h));
    const float shore = smoothstep(0.52f, 0.535f, h);
    col =
        mix(col, mix(sand, mix(land, high, smoothstep(0.6f, 0.75f, h)), smoothstep(0.54f, 0.56f, h)), shore);
    col = mix(col, ice, smoothstep(0.78f, 0.84f, std::abs(d.y) + (f.y - 0.5f) * 0.2f));
    return mix(col, ice, smoothstep(0.62f, 0.7f, f.z) * 0.75f);
  });
}

}  // namespace quillane::imggen
