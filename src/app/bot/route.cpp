#include "app/bot/route.h"

#include <algorithm>
#include <cmath>

#include "run/cube_control.h"

namespace quillane::bot {
namespace {

constexpr float kEdge = Cube_Control::kRoadHalfWidth;
constexpr float kDeath = 1000;          // a frame of life outweighs every diamond on the way
constexpr float kMoveCost = 0.01f;      // per unit moved across: of two equal ways, the calmer
constexpr float kCentreCost = 0.0025f;  // per unit from the middle, each frame: room on both sides
constexpr float kDiamond = 3;           // per frame of a diamond within reach
constexpr float kPickup = 1.3f;         // the ball's pickup reach beyond its own radius
constexpr float kTight = 20;            // per frame of passing closer than the room: only when it must

float death(int frames, int k) {
  return -kDeath * float(frames - k);
}

// Gap between two intervals (0 when they overlap).
float gap(float a0, float a1, float b0, float b1) {
  return std::max({0.0f, b0 - a1, a0 - b1});
}

// How far beside a pad a ball rolling level with it touches it (negative: the plate lies too deep to touch):
// the plate's top sits under the ball's centre.
float touch_reach(const Box& pad) {
  const float below = kRestHeight - pad.hi.y;
  if (below >= kBallRadius) return -1;
  return std::sqrt(kBallRadius * kBallRadius - std::max(0.0f, below) * below);
}

}  // namespace

float Router::lane_x(int l) const {
  return xs_[size_t(l)];
}

// Closes the lines where the ball, at heights y, would come within its radius (and the margin) of a deadly
// box in this frame: the frame's stretch and the heights make a rectangle beside the road, and the box's x
// extent grows by what is left of the radius past their distance. Lines within the further room are tight.
void Router::close(const Course::Frame& f, Span y, Row& row) const {
  std::fill(row.closed.begin(), row.closed.end(), uint8_t(0));
  std::fill(row.tight.begin(), row.tight.end(), uint8_t(0));
  auto mark = [&](const Box& b, float r, float d2, std::vector<uint8_t>& out) {
    if (d2 >= r * r) return;
    const float e = std::sqrt(r * r - d2);
    const int a = std::max(0, int(std::ceil((b.lo.x - e - x0_) / rules_.lane)));
    const int z = std::min(lanes_ - 1, int(std::floor((b.hi.x + e - x0_) / rules_.lane)));
    for (int l = a; l <= z; ++l) out[size_t(l)] = 1;
  };
  const float hard = kBallRadius + rules_.margin, soft = hard + rules_.room;
  for (const Box& b : f.deadly) {
    const float dz = gap(f.z0, f.z1, b.lo.z, b.hi.z), dy = gap(y.lo, y.hi, b.lo.y, b.hi.y);
    const float d2 = dz * dz + dy * dy;
    mark(b, hard, d2, row.closed);
    if (rules_.room > 0) mark(b, soft, d2, row.tight);
  }
}

// The lines on which a rolling ball touches a pad in this frame, and those where it may or may not. A move
// across lands at the frame's first physics step, which sweeps the ball from where it was: only the frame's
// second half is sure to find the ball on its new line.
void Router::pads_of(const Course::Frame& f, std::vector<uint8_t>& on, std::vector<uint8_t>& doubtful) const {
  std::fill(on.begin(), on.end(), uint8_t(0));
  std::fill(doubtful.begin(), doubtful.end(), uint8_t(0));
  const float middle = 0.5f * (f.z0 + f.z1);
  for (const Box& p : f.pads) {
    const float touch = touch_reach(p);
    if (touch < 0) continue;
    auto reach = [&](float z0) {  // how far beside the plate the ball touches it, over z0..f.z1
      const float dz = gap(z0, f.z1, p.lo.z, p.hi.z);
      return dz < touch ? std::sqrt(touch * touch - dz * dz) : -1.0f;
    };
    const float sure = reach(middle), may = reach(f.z0);
    if (may < 0) continue;
    for (int l = 0; l < lanes_; ++l) {
      const float x = lane_x(l);
      const float off = std::max(p.lo.x - x, x - p.hi.x);  // beside the plate (negative: over it)
      if (sure >= 0 && off < sure - rules_.doubt)
        on[size_t(l)] = 1;
      else if (off < may + rules_.doubt)
        doubtful[size_t(l)] = 1;
    }
  }
  for (int l = 0; l < lanes_; ++l)
    if (on[size_t(l)]) doubtful[size_t(l)] = 0;  // surely on one pad, whatever another may do
}

// One frame's row: a closed line dies here; an open one takes the best line it can reach in the next row
// within the open stretch it is in there.
void Router::step(const Course& c, int k, Span y, const Row& next, bool last, Row& out) {
  const Course::Frame& f = c[k];
  close(f, y, out);
  std::vector<float>& v = out.value;
  for (int l = 0; l < lanes_; ++l) v[size_t(l)] = base_[size_t(l)] - (out.tight[size_t(l)] ? kTight : 0.0f);
  if (rules_.diamonds)
    for (const Box& g : f.gems) {
      const float r = kBallRadius + kPickup;
      const float dz = gap(f.z0, f.z1, g.lo.z, g.hi.z), dy = gap(y.lo, y.hi, g.lo.y, g.hi.y);
      if (dz * dz + dy * dy >= r * r) continue;
      const float e = std::sqrt(r * r - dz * dz - dy * dy);
      const int a = std::max(0, int(std::ceil((g.lo.x - e - x0_) / rules_.lane)));
      const int z = std::min(lanes_ - 1, int(std::floor((g.hi.x + e - x0_) / rules_.lane)));
      for (int l = a; l <= z; ++l) v[size_t(l)] += kDiamond;
    }
  if (last) {
    for (int l = 0; l < lanes_; ++l)
      if (out.closed[size_t(l)]) v[size_t(l)] = death(frames_, k);
    return;
  }
  // The open stretches of the next row.
  int id = -1;
  bool in = false;
  for (int l = 0; l < lanes_; ++l) {
    if (next.closed[size_t(l)]) {
      in = false;
      stretch_[size_t(l)] = -1;
      continue;
    }
    if (!in) ++id;
    in = true;
    stretch_[size_t(l)] = id;
  }
  // The best of the next row within reach of each line, inside the line's stretch: one pass per stretch with
  // a window of candidates in falling order of value.
  const std::vector<float>& next_value = next.value;
  for (int lo = 0; lo < lanes_;) {
    if (stretch_[size_t(lo)] < 0) {
      if (!out.closed[size_t(lo)]) v[size_t(lo)] += death(frames_, k + 1);
      ++lo;
      continue;
    }
    int hi = lo;
    while (hi + 1 < lanes_ && stretch_[size_t(hi + 1)] == stretch_[size_t(lo)]) ++hi;
    int head = 0, tail = 0;
    for (int n = lo; n <= hi + reach_; ++n) {
      if (n <= hi) {
        const float value = next_value[size_t(n)];
        while (tail > head && next_value[size_t(window_[size_t(tail - 1)])] <= value) --tail;
        window_[size_t(tail++)] = n;
      }
      const int l = n - reach_;
      if (l < lo) continue;
      while (window_[size_t(head)] < l - reach_) ++head;
      v[size_t(l)] += next_value[size_t(window_[size_t(head)])];
    }
    lo = hi + 1;
  }
  for (int l = 0; l < lanes_; ++l)
    if (out.closed[size_t(l)]) v[size_t(l)] = death(frames_, k);
}

Route Router::plan(const Course& c, const RouteStart& start, const RouteRules& rules,
                   const FlightModel& model) {
  rules_ = rules;
  frames_ = c.size;
  // Lines from the left edge, or through the ball itself when every line must be one a whole-pixel move
  // reaches.
  x0_ = -kEdge;
  if (rules.through_ball) {
    const float x = std::clamp(start.x, -kEdge, kEdge);
    x0_ = x - std::floor((x + kEdge) / rules.lane + 1e-4f) * rules.lane;
  }
  lanes_ = int(std::floor((kEdge - x0_) / rules.lane + 1e-4f)) + 1;
  reach_ = std::max(1, int(std::floor(rules.reach / rules.lane + 1e-4f)));
  xs_.resize(size_t(lanes_));
  base_.resize(size_t(lanes_));
  for (int l = 0; l < lanes_; ++l) {
    xs_[size_t(l)] = std::min(kEdge, x0_ + float(l) * rules.lane);
    base_[size_t(l)] = -kCentreCost * std::abs(xs_[size_t(l)]);
  }
  const int here = std::clamp(int(std::lround((start.x - x0_) / rules.lane)), 0, lanes_ - 1);
  Route route;
  route.x = lane_x(here);
  if (frames_ < 2) return route;

  // The flights: one from each frame in which a pad can be touched, and the ball's own if it is in the air.
  model.throw_profile(thrown_);
  modes_.assign(1, Mode{-1, nullptr});
  std::vector<int> kicked(size_t(frames_), -1);
  const bool flying = start.flight.airborne();
  if (flying) {
    model.profile(start.flight, own_);
    if (!own_.empty()) modes_.push_back(Mode{0, &own_});
  }
  const int own = flying && !own_.empty() ? 1 : -1;
  // Where a rolling ball touches a pad, frame by frame; a flight starts from each frame that has such a line.
  on_pad_.resize(size_t(frames_));
  doubtful_.resize(size_t(frames_));
  for (int k = 0; k < frames_; ++k) {
    on_pad_[size_t(k)].assign(size_t(lanes_), 0);
    doubtful_[size_t(k)].assign(size_t(lanes_), 0);
    if (c[k].pads.empty()) continue;
    pads_of(c[k], on_pad_[size_t(k)], doubtful_[size_t(k)]);
    if (std::find(on_pad_[size_t(k)].begin(), on_pad_[size_t(k)].end(), 1) == on_pad_[size_t(k)].end())
      continue;
    kicked[size_t(k)] = int(modes_.size());
    modes_.push_back(Mode{k, &thrown_});
  }
  auto size_row = [&](Row& r) {
    r.value.assign(size_t(lanes_), 0.0f);
    r.closed.assign(size_t(lanes_), 0);
    r.tight.assign(size_t(lanes_), 0);
  };
  now_.resize(modes_.size());
  next_.resize(modes_.size());
  for (size_t m = 0; m < modes_.size(); ++m) {
    size_row(now_[m]);
    size_row(next_[m]);
  }
  size_row(ground_next_);
  stretch_.assign(size_t(lanes_), -1);
  window_.assign(size_t(lanes_), 0);

  const Span road{kRestHeight, kRestHeight};
  for (int k = frames_ - 1; k >= 1; --k) {
    const bool last = k == frames_ - 1;
    for (size_t m = 1; m < modes_.size(); ++m) {
      const Mode& mode = modes_[m];
      if (k < mode.kick || k >= mode.kick + mode.length()) continue;
      const Span y = (*mode.spans)[size_t(k - mode.kick)];
      const bool lands = k + 1 >= mode.kick + mode.length();
      step(c, k, y, lands ? ground_next_ : next_[m], last, now_[m]);
      // Coming down onto a pad would throw the ball again, from a height the plan does not follow.
      if (k > mode.kick + 1 && y.lo < kRestHeight + 0.2f && !c[k].pads.empty()) {
        const std::vector<uint8_t>&on = on_pad_[size_t(k)], &doubt = doubtful_[size_t(k)];
        for (int l = 0; l < lanes_; ++l)
          if (on[size_t(l)] || doubt[size_t(l)]) now_[m].value[size_t(l)] = death(frames_, k);
      }
    }
    step(c, k, road, ground_next_, last, now_[0]);
    // A move across is swept at the next frame's first physics step from the line the ball leaves: a ball
    // over a pad whose front that step reaches is thrown wherever it moves. Its value there is the throw's.
    if (!last && kicked[size_t(k + 1)] > 0) {
      const Row& thrown_next = next_[size_t(kicked[size_t(k + 1)])];
      const Course::Frame& f = c[k + 1];
      const float first = f.z0 + (f.z1 - f.z0) * (model.step / model.frame);
      for (const Box& p : f.pads) {
        const float touch = touch_reach(p);
        if (touch < 0 || gap(f.z0, first, p.lo.z, p.lo.z) >= kBallRadius) continue;
        for (int l = 0; l < lanes_; ++l)
          if (!now_[0].closed[size_t(l)] && lane_x(l) > p.lo.x - touch && lane_x(l) < p.hi.x + touch)
            now_[0].value[size_t(l)] = base_[size_t(l)] + thrown_next.value[size_t(l)];
      }
    }
    // The row a rolling ball meets at k: where it touches a pad, it is thrown. A line at a pad's edge is no
    // place to be, but the ball may cross it: it stays open.
    if (c[k].pads.empty()) {  // no pad: the row as it is (the rolling ball's own row is not needed again)
      std::swap(ground_next_, now_[0]);
      std::swap(now_, next_);
      continue;
    }
    const std::vector<uint8_t>&on = on_pad_[size_t(k)], &doubt = doubtful_[size_t(k)];
    const int thrown = std::max(0, kicked[size_t(k)]);
    for (int l = 0; l < lanes_; ++l) {
      const size_t i = size_t(l);
      const Row& from = now_[on[i] ? size_t(thrown) : 0];
      ground_next_.value[i] = doubt[i] ? death(frames_, k) : from.value[i];
      ground_next_.closed[i] = from.closed[i];
    }
    std::swap(now_, next_);
  }

  // Frame 0: the ball is where it is; its move now takes it to a line of frame 1.
  int mode = own > 0 ? own : 0;
  if (mode == 0 && on_pad_[0][size_t(here)] && kicked[0] > 0) mode = kicked[0];
  const Row& to = mode > 0 && 1 < modes_[size_t(mode)].length() ? next_[size_t(mode)] : ground_next_;
  // The stretch of frame 1's row that holds the ball's line, if it is open there.
  int lo = here, hi = here;
  const bool open_here = !to.closed[size_t(here)];
  if (open_here) {
    while (lo > 0 && !to.closed[size_t(lo - 1)]) --lo;
    while (hi + 1 < lanes_ && !to.closed[size_t(hi + 1)]) ++hi;
  }
  float best = -1e30f;
  int choice = here;
  for (int n = std::max(0, here - reach_); n <= std::min(lanes_ - 1, here + reach_); ++n) {
    if (open_here && (n < lo || n > hi)) continue;
    const float v = to.value[size_t(n)] - kMoveCost * rules.lane * float(std::abs(n - here));
    if (v > best) {
      best = v;
      choice = n;
    }
  }
  route.x = lane_x(choice);
  route.through = best > -kDeath * 0.5f;
  route.frames_alive = route.through ? frames_ : std::max(0, frames_ - int(std::lround(-best / kDeath)));
  return route;
}

}  // namespace quillane::bot
