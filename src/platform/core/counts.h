#pragma once
// Counts the game keeps (diamonds, scores) are 32-bit, as the store holds them: they stop at the ends of the
// range instead of wrapping round, so the largest total never turns negative on the next pickup.
#include <cstdint>
#include <limits>

namespace qe {

constexpr int32_t saturating_add(int32_t a, int32_t b) {
  const int64_t s = int64_t(a) + int64_t(b);
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(s);
}

}  // namespace qe
