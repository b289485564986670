#pragma once
// The game's random generators. The draws are computed here rather than by the standard library's
// distributions, whose results differ between standard libraries: a seed gives the same numbers on the
// desktop and in the browser.
#include <cstdint>
#include <random>

namespace qe {

class Random {
 public:
  explicit Random(uint64_t seed = 0) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // Uniform over every 64-bit value.
  uint64_t next() { return gen_(); }
  // Uniform integer from `a` inclusive to `b` exclusive. With the bounds in the other order (a > b) the first
  // bound is still the inclusive one: range(7, -7) yields -6 .. 7. Equal bounds yield `a`.
  int range(int a, int b);
  // Uniform float in 0..1, both ends included.
  float value();
  // Uniform float between a and b.
  float range(float a, float b);

 private:
  std::mt19937_64 gen_;
};

}  // namespace qe
