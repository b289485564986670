#include "platform/time/clock.h"

#include <algorithm>

namespace qe {

void Clock::begin_frame(float real_dt) {
  real_dt = std::clamp(real_dt, 0.0f, kMaxFrame);
  unscaled_delta_ = real_dt;
  delta_ = std::min(real_dt * effective_time_scale(), kMaxFrame);
  unscaled_time_ += real_dt;
  time_ += delta_;
  accumulator_ += delta_;
  smooth_delta_ += (delta_ - smooth_delta_) * 0.2f;
  ++frame_count_;
}

int Clock::take_fixed_steps() {
  if (effective_time_scale() <= 0) return 0;
  // Tolerance so that 1/60 s frames give exactly two steps despite rounding. What is left is less than a
  // step and is owed to the next frame.
  int n = 0;
  while (accumulator_ + 1e-7 >= kFixedStep && n < kMaxStepsPerFrame) {
    accumulator_ -= kFixedStep;
    ++n;
  }
  return n;
}

void Clock::reset() {
  *this = Clock();
}

}  // namespace qe
