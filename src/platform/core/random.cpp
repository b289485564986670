#include "platform/core/random.h"

namespace qe {

namespace {
// Uniform in 0 .. span-1 (span > 0), by rejection so that no value is favoured.
uint64_t below(std::mt19937_64& gen, uint64_t span) {
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r = gen();
  while (r >= limit) r = gen();
  return r % span;
}
}  // namespace

int Random::range(int a, int b) {
  if (a == b) return a;
  const int64_t lo = a < b ? a : int64_t(b) + 1;
  const int64_t hi = a < b ? int64_t(b) - 1 : a;
  return int(lo + int64_t(below(gen_, uint64_t(hi - lo + 1))));
}

float Random::value() {
  // 24 bits, a float's precision, spread over 0 .. 1 with both ends reachable.
  constexpr float kTop = float((1u << 24) - 1);
  return float(gen_() >> 40) / kTop;
}

float Random::range(float a, float b) {
  return a + (b - a) * value();
}

}  // namespace qe
