// Side walls, 128x128 and tileable. Soft, nearly neutral colours so any wall sits with any
// road theme; the pattern gives the eye speed as the walls stream past.

#include <array>
#include <cmath>

#include "generators.h"
#include "noise.h"
#include "sdf.h"

namespace quillane::imggen {
namespace {

// A faint mottling so flat areas do not look printed.
class Grain {
 public:
  explicit Grain(uint32_t seed) : seed_(seed) {}
  float operator()(vec2 p) const { return tile_grain(int(p.x), int(p.y), seed_) * 0.05f; }

 private:
  uint32_t seed_;
};

// Rounded cells separated by joints: cell colour varies a little per cell, with a light top
// edge and a darker bottom edge so each block looks raised.
vec3 raised(vec3 cell, vec3 joint, float inside, float from_top, float from_bottom, uint32_t id) {
  vec3 c = shade_by(cell, (unit(hash(id)) - 0.5f) * 0.07f);
  c = mix(c, shade_by(c, 0.35f), coverage(from_top - 2.5f) * 0.6f);
  c = mix(c, shade_by(c, -0.07f), coverage(from_bottom - 2.5f) * 0.7f);
  return mix(joint, c, coverage(-inside));
}

Canvas bricks() {
  const vec3 brick = hex(0xe8d2c0), mortar = hex(0xf6eee6);
  const Grain grain(1u);
  Canvas c(128, 128);
  c.shade([&](vec2 p) {
    const int row = int(p.y / 16.f);
    const float x = wrap(p.x + float(row & 1) * 16.f, 128.f);
    const int col = int(x / 32.f);
    const vec2 local(wrap(x, 32.f), wrap(p.y, 16.f));
    const float d = rounded_box(local, vec2(16, 8), vec2(14.5f, 6.5f), 2.5f);
    const uint32_t id = hash(col, row, 0xb1u);
    return vec4(shade_by(raised(brick, mortar, d, local.y - 1.5f, 14.5f - local.y, id), grain(p)), 1.f);
  });
  return c;
}

Canvas stone_blocks() {
  // Each 32 px row is cut into blocks of its own widths (each row sums to 128).
  constexpr std::array<std::array<float, 4>, 4> widths = {
      {{40, 32, 56, 0}, {24, 48, 32, 24}, {56, 40, 32, 0}, {32, 24, 40, 32}}};
  constexpr std::array<float, 4> shift = {0, 12, 28, 6};
  const vec3 stone = hex(0xdde2e9), joint = hex(0xc5ccd6);
  const Grain grain(2u);
  Canvas c(128, 128);
  c.shade([&](vec2 p) {
    const int row = int(p.y / 32.f);
    const float x = wrap(p.x + shift[size_t(row)], 128.f);
    float start = 0.f, w = 0.f;
    int k = 0;
    for (; k < 4; ++k) {
      w = widths[size_t(row)][size_t(k)];
      if (w == 0.f || x < start + w) break;
      start += w;
    }
    const vec2 local(x - start, wrap(p.y, 32.f));
    const float d = rounded_box(local, vec2(w / 2, 16), vec2(w / 2 - 1.5f, 14.5f), 3.f);
    const vec3 col = raised(stone, joint, d, local.y - 1.5f, 30.5f - local.y, hash(k, row, 0x57u));
    return vec4(shade_by(col, grain(p) * 1.6f), 1.f);
  });
  return c;
}

Canvas stripes() {
  const vec3 a = hex(0xeef1f5), b = hex(0xe0e5ed), line = hex(0xf9fbfd);
  const Grain grain(3u);
  Canvas c(128, 128);
  c.shade([&](vec2 p) {
    const float t = wrap(p.x - p.y, 32.f);
    vec3 col = mix(a, b, coverage(std::abs(t - 16.f) - 8.f));
    col = mix(col, line, coverage(std::abs(t - 4.f) - 1.f));
    return vec4(shade_by(col, grain(p)), 1.f);
  });
  return c;
}

Canvas panels() {
  const vec3 panel = hex(0xe4e9ef), seam = hex(0xc9d1db), rivet = hex(0xf5f8fb);
  const Grain grain(4u);
  Canvas c(128, 128);
  c.shade([&](vec2 p) {
    const vec2 local(wrap(p.x, 64.f), wrap(p.y, 64.f));
    const float d = rounded_box(local, vec2(32), vec2(30.f), 8.f);
    vec3 col =
        raised(panel, seam, d, local.y - 2.f, 62.f - local.y, hash(int(p.x / 64), int(p.y / 64), 0xa1u));
    // Rivets in the corners.
    const vec2 r = glm::abs(local - vec2(32)) - vec2(22);
    col = mix(col, shade_by(seam, -0.05f), coverage(glm::length(r) - 3.f));
    col = mix(col, rivet, coverage(glm::length(r + vec2(0.8f)) - 1.8f));
    return vec4(shade_by(col, grain(p)), 1.f);
  });
  return c;
}

// Pointy-top hexes, five across and six rows; the rows are squeezed by 4% so the grid tiles.
Canvas hexes() {
  const float width = 25.6f, circum = width / std::sqrt(3.f), pair = 3.f * circum,
              squeeze = 128.f / 3.f / pair;
  const vec3 cell = hex(0xe9e5f0), seam = hex(0xd2cbe0);
  auto hex_sdf = [](vec2 p, float inradius) {  // pointy-top, inradius across the flats
    const vec3 k(-0.866025404f, 0.5f, 0.577350269f);
    p = glm::abs(vec2(p.y, p.x));
    p -= 2.f * std::min(glm::dot(vec2(k.x, k.y), p), 0.f) * vec2(k.x, k.y);
    p -= vec2(std::clamp(p.x, -k.z * inradius, k.z * inradius), inradius);
    return glm::length(p) * (p.y < 0 ? -1.f : 1.f);
  };
  const Grain grain(5u);
  Canvas c(128, 128);
  c.shade([&](vec2 px) {
    const vec2 q(px.x, px.y / squeeze);
    const vec2 period(width, pair);
    const vec2 a = vec2(wrap(q.x, period.x), wrap(q.y, period.y)) - period * 0.5f;
    const vec2 b =
        vec2(wrap(q.x - period.x * 0.5f, period.x), wrap(q.y - period.y * 0.5f, period.y)) - period * 0.5f;
    const bool first = glm::dot(a, a) < glm::dot(b, b);
    const vec2 local = first ? a : b;
    const vec2 centre = q - local;
    // Hex centres sit on a half-period lattice: ten columns and six rows of them per tile.
    const int ix = floor_int(centre.x / (width * 0.5f) + 0.5f),
              iy = floor_int(centre.y / (pair * 0.5f) + 0.5f);
    const float d = hex_sdf(local, width * 0.5f - 1.6f);
    vec3 col = shade_by(cell, (unit(hash((ix % 10 + 10) % 10, (iy % 6 + 6) % 6, 0x4eu)) - 0.5f) * 0.07f);
    // A bevel lit from above: the upper rim lighter, the lower rim a touch darker.
    const float rim = 1.f - smoothstep(0.f, 3.f, -d);
    col = local.y < 0 ? mix(col, shade_by(col, 0.35f), rim * 0.6f)
                      : mix(col, shade_by(col, -0.06f), rim * 0.7f);
    col = mix(seam, col, coverage(d));
    return vec4(shade_by(col, grain(px)), 1.f);
  });
  return c;
}

Canvas waves() {
  const vec3 a = hex(0xe4eff1), b = hex(0xd3e5ea), crest = hex(0xf4fafb);
  const Grain grain(6u);
  Canvas c(128, 128);
  c.shade([&](vec2 p) {
    const float y = p.y + 6.f * std::sin(p.x * 2 * kPi / 64.f);
    const float t = wrap(y, 32.f);
    vec3 col = mix(a, b, coverage(std::abs(t - 20.f) - 10.f));
    col = mix(col, crest, coverage(std::abs(t - 9.f) - 1.3f));
    return vec4(shade_by(col, grain(p)), 1.f);
  });
  return c;
}

Canvas dots() {
  const vec3 base = hex(0xf1eee7), dot = hex(0xdcd5c8), shine = hex(0xf7f4ee);
  const Grain grain(7u);
  Canvas c(128, 128);
  c.shade([&](vec2 p) {
    const int row = int(p.y / 16.f);
    const vec2 local(wrap(p.x + float(row & 1) * 16.f, 32.f) - 16.f, wrap(p.y, 16.f) - 8.f);
    vec3 col = mix(base, dot, coverage(glm::length(local) - 5.5f));
    col = mix(col, shine, coverage(glm::length(local + vec2(1.8f, 1.8f)) - 1.6f) * 0.8f);
    return vec4(shade_by(col, grain(p)), 1.f);
  });
  return c;
}

}  // namespace

Canvas wall_texture(int index) {
  switch (index) {
    case 1:
      return stone_blocks();
    case 2:
      return stripes();
    case 3:
      return panels();
    case 4:
      return hexes();
    case 5:
      return waves();
    case 6:
      return dots();
    default:
      return bricks();
  }
}

}  // namespace quillane::imggen
