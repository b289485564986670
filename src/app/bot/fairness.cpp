#include "app/bot/fairness.h"

#include <algorithm>
#include <cmath>

namespace quillane::bot {

Fairness::Fairness(float frame_dt)
    : frame_dt_(frame_dt), ring_(size_t(std::ceil(kLookBack / frame_dt)) + kAfter + 8) {}

void Fairness::record(const qe::Vec3& ball, const Flight& flight, float speed, const Sight& sight) {
  Seen& s = at(count_++);
  s.ball = ball;
  s.flight = flight;
  s.speed = speed;
  s.deadly.clear();
  s.pads.clear();
  // What the ball can meet in this frame: its stretch and a little more on both sides.
  const float z0 = ball.z - 3, z1 = ball.z + speed * frame_dt_ + 3;
  for (const Box& b : sight.deadly)
    if (b.meets_z(z0, z1, 0)) s.deadly.push_back(b);
  for (const Box& b : sight.pads)
    if (b.meets_z(z0, z1, 0)) s.pads.push_back(b);
}

bool Fairness::way_through(int crash, float pixels_per_second, float units_per_pixel,
                           const FlightModel& model) {
  const int kept = int(ring_.size());
  const int first = std::max({0, count_ - kept, crash - int(std::lround(kLookBack / frame_dt_))});
  if (first >= count_) return false;
  course_.size = 0;
  for (int k = first; k < count_; ++k) {
    const Seen& s = at(k);
    const float z1 = k + 1 < count_ ? at(k + 1).ball.z : s.ball.z + s.speed * frame_dt_;
    Course::Frame& f = course_.add(s.ball.z, z1);
    f.deadly = s.deadly;
    f.pads = s.pads;
  }
  RouteRules thumb;
  // Lines about an eighth of a unit apart, a whole number of them to a frame's reach.
  thumb.reach = pixels_per_second * frame_dt_ * units_per_pixel;
  thumb.lane = thumb.reach / std::max(1.0f, std::ceil(thumb.reach / 0.125f));
  thumb.margin = 0;
  thumb.room = 0;
  thumb.doubt = 0;
  thumb.diamonds = false;
  RouteStart start;
  start.x = at(first).ball.x;
  start.flight = at(first).flight;
  return router_.plan(course_, start, thumb, model).through;
}

}  // namespace quillane::bot
