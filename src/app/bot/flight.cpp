#include "app/bot/flight.h"

#include <algorithm>
#include <cmath>

#include "run/move_ment.h"

namespace quillane::bot {

Flight FlightModel::thrown(bool early) const {
  // The throw comes with a step's contacts, from just above the plate; an early touch leaves one more step of
  // flight before the frame ends.
  Flight f;
  f.vy = MoveMent::kJumpKick;
  f.y = kRestHeight + 0.02f;
  if (early) {
    f.vy += gravity * step;
    f.y += 0.03f + f.vy * step;
  }
  f.pull_in = int(std::lround(MoveMent::kPullDownDelay / frame));
  return f;
}

void FlightModel::throw_profile(std::vector<Span>& out) const {
  std::vector<Span> late;
  out.assign(1, Span{kRestHeight, thrown(true).y});
  profile(thrown(true), late);
  out.insert(out.end(), late.begin(), late.end());
  profile(thrown(false), late);
  for (size_t i = 0; i < late.size(); ++i) {
    if (i + 1 >= out.size()) out.push_back(late[i]);
    Span& s = out[i + 1];
    s.lo = std::min(s.lo, late[i].lo);
    s.hi = std::max(s.hi, late[i].hi);
  }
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
