#pragma once
// The autoplay bot: plays the game through the real input path. It taps play, steers with simulated drags to
// keep clear of what is deadly ahead and to collect diamonds, takes jump pads when a row cannot be steered
// round, restarts after a crash, and stops after a number of runs or of seconds of game time.
#include <cstdio>
#include <vector>

#include "platform/core/types.h"

namespace quillane {

class App;

class Autoplay {
 public:
  // runs < 0: no limit on runs; seconds < 0: no limit on time.
  Autoplay(App& app, int runs, double seconds, std::FILE* out);
  // Feeds this frame's input; false once the bot is done.
  bool before_frame();
  void after_frame();
  void print_summary();

  struct Run {
    float distance = 0;
    int score = 0;
    int diamonds = 0;
    double seconds = 0;
  };
  const std::vector<Run>& runs() const { return done_; }

 private:
  enum class Phase { Menu, Running, Crashed, GameOver };
  float choose_target_x();
  void steer_toward(float target_x);
  void release_finger();
  bool watch_ad();

  App& app_;
  int max_runs_;
  double max_seconds_;
  std::FILE* out_;
  Phase phase_ = Phase::Menu;
  double phase_since_ = 0;
  bool finger_down_ = false;
  qe::Vec2 finger_{0};
  int diamonds_at_start_ = 0;
  double run_started_ = 0;
  float last_z_ = 0;
  float target_ = 0;  // the line the bot steers for
  std::vector<Run> done_;
};

}  // namespace quillane
