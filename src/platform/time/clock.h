#pragma once
// The engine's clock. Game code reads time only from here, never from the wall clock, so a test can step the
// world frame by frame and get the same result every time.
#include <cstdint>

namespace qe {

class Clock {
 public:
  // The fixed physics step: 1/120 s. At the ball's top speed of 110 units/s one step moves it 0.92 units,
  // less than a 1-unit obstacle, and the physics adds a swept test on top.
  static constexpr float kFixedStep = 1.0f / 120.0f;
  // One frame never counts for more than this much game time, scaled or not (a stall does not teleport the
  // ball).
  static constexpr float kMaxFrame = 1.0f / 3.0f;
  // Game times within this of each other count as the same moment (a wait of 2 s ends at 2 s, whatever the
  // rounding of 120 steps of 1/60).
  static constexpr double kTimeEpsilon = 1e-6;
  // The physics catches up every step a frame owes, however slow the frame: game time and physics time
  // advance together, so a ball at 110 units/s covers 110 units a second of game time at 10 frames a second
  // as at 60. A frame is at most kMaxFrame long, plus the part of a step carried over from the last one.
  static constexpr int kMaxStepsPerFrame = int(kMaxFrame / kFixedStep) + 1;

  // Frame time in scaled seconds; inside a physics step it is the step's length.
  float delta() const { return in_fixed_ ? fixed_delta() : delta_; }
  float unscaled_delta() const { return unscaled_delta_; }
  // Smoothed frame time: an exponential average of recent scaled frame times.
  float smooth_delta() const { return smooth_delta_; }
  float fixed_delta() const { return kFixedStep; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
  // Held: the game stands still (a pause panel, a full-screen ad over the game, the app in the background).
  // Scaled time does not advance, no physics step runs and timed waits hold, but the game's own time scale is
  // kept for when the hold ends. Holds nest: each reason holds and releases its own (see World::hold).
  bool held() const { return holds_ > 0; }
  // The scale frames run at now: 0 while held.
  float effective_time_scale() const { return holds_ > 0 ? 0.0f : time_scale_; }
  // Scaled game time since the app started.
  double time() const { return time_; }
  double unscaled_time() const { return unscaled_time_; }
  uint64_t frame_count() const { return frame_count_; }
  bool in_fixed_step() const { return in_fixed_; }

  // Driven by the world.
  void begin_frame(float real_dt);
  // Number of fixed steps owed this frame (consumes them from the accumulator).
  int take_fixed_steps();
  void set_in_fixed(bool v) { in_fixed_ = v; }
  void set_holds(int n) { holds_ = n; }
  void reset();

 private:
  float delta_ = 0, unscaled_delta_ = 0, smooth_delta_ = 1.0f / 60.0f;
  float time_scale_ = 1;
  double time_ = 0, unscaled_time_ = 0, accumulator_ = 0;
  uint64_t frame_count_ = 0;
  int holds_ = 0;
  bool in_fixed_ = false;
};

}  // namespace qe
