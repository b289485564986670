#include "platform/backend/frame_pacer.h"

namespace qe {

namespace {
// Presents watched before vsync is judged, and how much faster than the rate they may come on average.
constexpr int kWatchedFrames = 30;
constexpr double kTooFast = 0.85;
}  // namespace

FramePacer::FramePacer(double rate, Now now, Sleep sleep)
    : period_(1.0 / rate), now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::expect_vsync(bool on) {
  vsync_ = on;
  watch_start_ = -1;
  watched_ = 0;
  tick_ = -1;
}

void FramePacer::presented() {
  const double now = now_();
  if (vsync_)
    check_vsync(now);
  else
    limit(now);
}

// Frames slower than the rate say nothing (the game may be busy); frames faster than it, on average over a
// stretch, say that the present does not wait for the display.
void FramePacer::check_vsync(double now) {
  if (watch_start_ < 0) {
    watch_start_ = now;
    return;
  }
  if (++watched_ < kWatchedFrames) return;
  const double average = (now - watch_start_) / watched_;
  if (average < period_ * kTooFast) {
    vsync_ = false;
    tick_ = -1;
  }
  watch_start_ = now;
  watched_ = 0;
}

// A grid of ticks one period apart, `tick_` the one the frame just shown was due at. A frame that ends early
// sleeps to the next tick; one that ends a little late starts the next at once and the grid holds the
// average rate; one that ends more than a whole period late starts the grid anew, now, rather than rushing
// frames to catch up.
void FramePacer::limit(double now) {
  const double next = tick_ + period_;
  if (tick_ < 0 || now - next > period_) {
    tick_ = now;
    return;
  }
  tick_ = next;
  if (next > now) sleep_(next - now);
}

}  // namespace qe
