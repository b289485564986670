/*
 * Makes smooth value noise from hashed lattice points, in a repeating 2D form and a 3D form. Both
 * blend the corner values of a cell, add octaves of halving weight and divide by the total weight
 * to stay in the unit range. TileNoise does its hashing in the constructor and only reads tables
 * when sampled, and tile_grain bakes such samples into one shared tile. value_noise and fbm keep
 * no state and hash on each call.
 */
#include "noise.h"

#include <cassert>
#include <cmath>

namespace quillane::imggen {
namespace {

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
float fade(float t) {
  return t * t * (3.f - 2.f * t);
}

}  // namespace

TileNoise::TileNoise(int period, int octaves, uint32_t seed) {
  // Sampling wraps with a bit mask instead of a modulo, which works only for powers of two and
  // also handles negatives: -1 & 7 is 7.
  assert(period > 0 && (period & (period - 1)) == 0 && "noise periods are powers of two");
  float amp = 0.5f, sum = 0.f;
  // Period 8 with three octaves gives tables 8, 16 and 32 cells wide with weights 0.5, 0.25 and
  // 0.125, so norm_ becomes 1 / 0.875.
  for (int o = 0; o < octaves; ++o, period *= 2, amp *= 0.5f) {
    Octave oct{period - 1, std::vector<float>(size_t(period) * size_t(period))};
    for (int y = 0; y < period; ++y)
      for (int x = 0; x < period; ++x)
        oct.values[size_t(y) * size_t(period) + size_t(x)] =
            unit(hash(x, y, seed + uint32_t(o) * 7919u)) * amp;
    octaves_.push_back(std::move(oct));
    sum += amp;
  }
  norm_ = 1.f / sum;
}

float TileNoise::operator()(glm::vec2 p) const {
  float sum = 0.f;
  for (const Octave& o : octaves_) {
    const int ix = floor_int(p.x), iy = floor_int(p.y);
    const float tx = fade(p.x - float(ix)), ty = fade(p.y - float(iy));
    const int x0 = ix & o.mask, y0 = iy & o.mask;
    // The last cell blends towards the first (with mask 7, x0 = 7 gives x1 = 0), which closes the
    // seam.
    const int x1 = (x0 + 1) & o.mask, y1 = (y0 + 1) & o.mask;
    const size_t stride = size_t(o.mask) + 1;
    const float* row0 = &o.values[size_t(y0) * stride];
    const float* row1 = &o.values[size_t(y1) * stride];
    const float top = row0[x0] + (row0[x1] - row0[x0]) * tx;
    const float bottom = row1[x0] + (row1[x1] - row1[x0]) * tx;
    sum += top + (bottom - top) * ty;
    // Doubling p matches the doubled period, so all octaves repeat over the same span.
    p *= 2.f;
  }
  return sum * norm_;
}

float tile_grain(int x, int y, uint32_t seed) {
  static const std::vector<float> table = [] {
    // At 16 pixels per cell, 8 cells cover exactly 128 pixels, so the table itself wraps.
    const TileNoise noise(8, 3, 0x6a1eu);
    std::vector<float> t(128 * 128);
    for (int j = 0; j < 128; ++j)
      for (int i = 0; i < 128; ++i)
        t[size_t(j) * 128 + size_t(i)] = noise(glm::vec2(float(i) + 0.5f, float(j) + 0.5f) / 16.f) - 0.5f;
    return t;
  }();
  const uint32_t h = hash(seed);
  // Different bits of the hash shift x and y, and the mask wraps the sum back into the table.
  return table[size_t((y + int(h >> 8)) & 127) * 128 + size_t((x + int(h)) & 127)];
}

float value_noise(glm::vec3 p, uint32_t seed) {
  const int x0 = floor_int(p.x), y0 = floor_int(p.y), z0 = floor_int(p.z);
  const float tx = fade(p.x - float(x0)), ty = fade(p.y - float(y0)), tz = fade(p.z - float(z0));
  auto at = [&](int x, int y, int z) { return unit(hash(x, y, z, seed)); };
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  const float z0v = lerp(lerp(at(x0, y0, z0), at(x0 + 1, y0, z0), tx),
                         lerp(at(x0, y0 + 1, z0), at(x0 + 1, y0 + 1, z0), tx), ty);
  const float z1v = lerp(lerp(at(x0, y0, z0 + 1), at(x0 + 1, y0, z0 + 1), tx),
                         lerp(at(x0, y0 + 1, z0 + 1), at(x0 + 1, y0 + 1, z0 + 1), tx), ty);
  return lerp(z0v, z1v, tz);
}

float fbm(glm::vec3 p, int octaves, uint32_t seed) {
  float sum = 0.f, amp = 0.5f, norm = 0.f;
  for (int i = 0; i < octaves; ++i) {
    sum += value_noise(p, seed + uint32_t(i) * 7919u) * amp;
    norm += amp;
    p *= 2.03f;  // not exactly 2, so octave lattices do not line up into grid artefacts
    amp *= 0.5f;
  }
  return sum / norm;
}

}  // namespace quillane::imggen
