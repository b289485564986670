#pragma once
// Integer hashing and value noise. TileNoise repeats over a whole number of lattice cells, so
// tiles made from it wrap without a seam; the 3D noise is for patterns laid on a sphere, which
// wrap by construction.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace quillane::imggen {

inline uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

inline uint32_t hash(int x, int y, uint32_t seed) {
  return hash(uint32_t(x) * 0x8da6b343u + uint32_t(y) * 0xd8163841u + seed * 0x9e3779b9u);
}

inline uint32_t hash(int x, int y, int z, uint32_t seed) {
  return hash(uint32_t(x) * 0x8da6b343u + uint32_t(y) * 0xd8163841u + uint32_t(z) * 0xcb1ab31fu +
              seed * 0x9e3779b9u);
}

// floor() without the library call it compiles to on baseline x86-64.
inline int floor_int(float v) {
  const int i = int(v);
  return v < float(i) ? i - 1 : i;
}

// Uniform in [0, 1).
inline float unit(uint32_t h) {
  return float(h & 0xffffff) / 16777216.f;
}

// Octaves of smooth value noise in [0, 1], each twice as fine as the last. The first octave has
// `period` lattice cells (a power of two) before it repeats; its lattice values are drawn once
// into a table, which keeps per-pixel sampling cheap.
class TileNoise {
 public:
  TileNoise(int period, int octaves, uint32_t seed);
  float operator()(glm::vec2 p) const;  // p in first-octave lattice units

 private:
  struct Octave {
    int mask;
    std::vector<float> values;
  };
  std::vector<Octave> octaves_;
  float norm_ = 1.f;
};

// Faint mottling for 128-pixel tiles, in -0.5..0.5 and repeating every 128 pixels. All tiles
// share one table, drawn on first use; the seed picks where in it a tile starts.
float tile_grain(int x, int y, uint32_t seed);

// Smooth 3D noise in [0, 1] with lattice spacing 1, and octaves of it.
float value_noise(glm::vec3 p, uint32_t seed);
float fbm(glm::vec3 p, int octaves, uint32_t seed);

}  // namespace quillane::imggen
