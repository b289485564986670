#pragma once
// The fairness check of a crash: was there a way through for a quick human thumb? The bot records, frame by
// frame, the ball's state and the hazards about it as they were (sliders where they had slid to); at a crash
// it searches that record from a moment before the crash for any way a thumb could have steered past it, with
// drags of up to a set speed. A crash with a way through is the bot's fault; one without is the track's.
#include <vector>

#include "app/bot/course.h"
#include "app/bot/flight.h"
#include "app/bot/route.h"

namespace quillane::bot {

class Fairness {
 public:
  // How far back from the crash the imagined thumb takes over, and how long after it the way must hold.
  static constexpr float kLookBack = 1.5f;  // seconds
  static constexpr int kAfter = 8;          // frames

  explicit Fairness(float frame_dt = 1.0f / 60.0f);
  // A new run: what was recorded before belongs to the last.
  void restart() { count_ = 0; }
  // The frame about to run: the ball before it (its position, its flight) and what the bot sees.
  void record(const qe::Vec3& ball, const Flight& flight, float speed, const Sight& sight);
  // From kLookBack before frame `crash` (counted from the run's start) to the last frame recorded: could a
  // thumb that drags at most `pixels_per_second` reference pixels a second, at `units_per_pixel`, have
  // brought the ball through?
  bool way_through(int crash, float pixels_per_second, float units_per_pixel, const FlightModel& model);
  int frames() const { return count_; }

 private:
  struct Seen {
    qe::Vec3 ball{0};
    Flight flight;
    float speed = 0;
    std::vector<Box> deadly, pads;
  };
  Seen& at(int frame) { return ring_[size_t(frame) % ring_.size()]; }

  float frame_dt_;
  std::vector<Seen> ring_;
  int count_ = 0;
  Course course_;
  Router router_;
};

}  // namespace quillane::bot
