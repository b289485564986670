#pragma once
// Keeps the window at the game's frame rate. The speed ramp and the floating decorations count frames, so
// the game has to run at 60 frames a second on every display: where the display's vsync blocks each present
// at that rate the pacer leaves it be; otherwise (no vsync, a 120 Hz or 144 Hz display, a driver that
// ignores the swap interval) it sleeps after each present until the next tick of a steady 60 Hz grid.
//
// It watches what vsync really does: a present that was expected to block but returns early, frame after
// frame, turns the limiter on for good.
#include <functional>

namespace qe {

class FramePacer {
 public:
  using Now = std::function<double()>;        // seconds on a monotonic clock
  using Sleep = std::function<void(double)>;  // sleeps this many seconds
  FramePacer(double rate, Now now, Sleep sleep);

  // Whether each present is expected to block at the pacer's rate (vsync set to it).
  void expect_vsync(bool on);
  // Called right after each present.
  void presented();
  // Whether the limiter sleeps (rather than vsync pacing the frames).
  bool limiting() const { return !vsync_; }

 private:
  void check_vsync(double now);
  void limit(double now);

  double period_;
  Now now_;
  Sleep sleep_;
  bool vsync_ = false;
  double tick_ = -1;  // < 0: no frame shown under the limiter yet
  double watch_start_ = -1;
  int watched_ = 0;
};

}  // namespace qe
