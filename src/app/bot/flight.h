#pragma once
// The ball's height through a jump, frame by frame, as the physics flies it: a pad throws it up, gravity
// works over the physics steps, the pull-down comes a quarter second after the throw, and the road catches
// it. The bot plans its airborne stretches with this, and the fairness check flies its imagined balls with
// it.
#include <vector>

namespace quillane::bot {

inline constexpr float kBallRadius = 0.5f;
inline constexpr float kRestHeight = 0.5f;  // the ball's centre on the road

// Heights of the ball's centre swept over one frame.
struct Span {
  float lo, hi;
};

struct Flight {
  float y = kRestHeight, vy = 0;
  int pull_in = 0;  // frames until the pull-down; 0: none pending
  // Off the road, or leaving it (the road's own contact leaves a rolling ball a hair above it, or a
  // trembling speed).
  bool airborne() const { return y > kRestHeight + 0.05f || vy > 0.5f || pull_in > 0; }
};

struct FlightModel {
  float gravity = -9.81f;  // units/s², the physics world's
  float frame = 1.0f / 60.0f;
  float step = 1.0f / 120.0f;  // the physics step

  // The state at the end of the frame in which the ball touched a pad: the touch comes at one of the frame's
  // physics steps, so the throw has either flown one step by then (early) or none (late).
  Flight thrown(bool early = true) const;
  // The heights of a throw from a pad, from the frame of the touch to the landing, early or late: each
  // frame's span covers both.
  void throw_profile(std::vector<Span>& out) const;
  // One frame of flight; returns the heights the ball swept. A landed ball rests on the road.
  Span advance(Flight& f) const;
  // The spans of a whole flight from a state, until it lands (the landing frame included).
  void profile(Flight f, std::vector<Span>& out) const;
};

}  // namespace quillane::bot
