#pragma once
// The autoplay bot: plays the game through the real input path. It taps play, steers with simulated drags to
// keep clear of what is deadly ahead and to collect diamonds, takes the jump pads that throw it over what
// cannot be steered round, restarts after a crash, and stops after a number of runs or of seconds of game
// time.
//
// It is also the gauge of the track's fairness: at each crash it asks whether a quick human thumb could have
// come through from a moment before (see bot/fairness.h), and it reports, run by run and in the summary, the
// crashes that had a way through (its own faults) and those that had none (the track's).
#include <cstdio>
#include <string>
#include <vector>

#include "app/bot/course.h"
#include "app/bot/fairness.h"
#include "app/bot/flight.h"
#include "app/bot/route.h"
#include "platform/core/types.h"

namespace quillane {

class App;

class Autoplay {
 public:
  // The thumb's top speed, for the bot and for the fairness check: reference pixels a second.
  static constexpr float kThumb = 3000;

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
    // The crash: where, into what, how fast, and whether a thumb could have come through.
    float crash_x = 0, speed = 0;
    bot::Hazard hazard;
    bool judged = false, way_through = false;
  };
  const std::vector<Run>& runs() const { return done_; }

 private:
  enum class Phase { Menu, Running, Crashed, GameOver };
  void start_run(double now);
  void track_flight();
  void plan_and_steer();
  void crashed(double now);
  void judge();
  void finish_run(double now);
  void steer_toward(float target_x);
  void release_finger();
  bool watch_ad();
  bot::FlightModel flight_model() const;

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
  qe::Vec3 last_ball_{0};
  float last_speed_ = 0, last_vy_ = 0;
  bot::Flight flight_;  // the ball's flight as the bot follows it
  int crash_frame_ = 0, after_crash_ = 0;
  Run current_;
  bot::Sight sight_;
  bot::Course course_;
  bot::Sight hope_;  // the sight with every small cube at its average speed
  bot::Course hope_course_;
  bot::Router router_;
  bot::Fairness fairness_;
  std::vector<Run> done_;
};

}  // namespace quillane
