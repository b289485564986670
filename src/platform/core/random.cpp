#include "platform/core/random.h"

namespace qe {

int Random::range(int a, int b) {
  if (a == b) return a;
  if (a < b) return std::uniform_int_distribution<int>(a, b - 1)(gen_);
  return std::uniform_int_distribution<int>(b + 1, a)(gen_);
}

float Random::value() {
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_);
}

float Random::range(float a, float b) {
  return a + (b - a) * value();
}

}  // namespace qe
