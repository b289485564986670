#include "app/bot/flight.h"

#include <algorithm>
#include <cmath>

#include "run/move_ment.h"

namespace quillane::bot {

Flight FlightModel::thrown() const {
  // The touch comes at a step's contacts, the throw right after it; one step of flight follows before the
  // frame ends, from just above the plate.
  Flight f;
  f.vy = MoveMent::kJumpKick + gravity * step;
  f.y = kRestHeight + 0.05f + f.vy * step;
  f.pull_in = int(std::lround(MoveMent::kPullDownDelay / frame));
  return f;
}

Span FlightModel::advance(Flight& f) const {
  Span s{f.y, f.y};
  const int steps = std::max(1, int(std::lround(frame / step)));
  for (int i = 0; i < steps; ++i) {
    f.vy += gravity * step;
    f.y += f.vy * step;
    if (f.y <= kRestHeight) {  // the road takes the fall; the ball does not bounce
      f.y = kRestHeight;
      f.vy = 0;
    }
    s.lo = std::min(s.lo, f.y);
    s.hi = std::max(s.hi, f.y);
  }
  // The pull-down is a timed wait: it lands after the frame's physics.
  if (f.pull_in > 0 && --f.pull_in == 0) f.vy -= MoveMent::kPullDown;
  return s;
}

void FlightModel::profile(Flight f, std::vector<Span>& out) const {
  out.clear();
  while (f.airborne() && out.size() < 600) out.push_back(advance(f));
}

}  // namespace quillane::bot
