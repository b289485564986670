#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "app/app.h"
#include "platform/ads/ad_system.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "run/move_ment.h"
#include "run/steering.h"
#include "run/ui_manager.h"

namespace quillane {
namespace {

constexpr float kBallRadius = 0.5f;
constexpr float kPixelsToUnits = 0.045f;  // the ball's steering rate per reference pixel
constexpr float kMaxDragPixels = 40;      // reference pixels per frame: a quick human flick
constexpr const char* kPlayButton = "Canvas/StartPanal/Play";
constexpr const char* kRestartButton = "Canvas/GameOver/Card/Restart";

struct Box {
  qe::Vec3 lo, hi;
  bool moving = false;
};

// World-space bounds of an object's colliders (rotation ignored: the track's solid parts are not rotated).
void collect_boxes(qe::GameObject* o, std::vector<Box>& out) {
  for (auto& c : o->components()) {
    auto* col = dynamic_cast<qe::Collider*>(c.get());
    if (!col || col->is_trigger()) continue;
    const qe::Vec3 s = glm::abs(o->transform().lossy_scale());
    const qe::Vec3 centre = qe::Vec3(o->transform().world_matrix() * qe::Vec4(col->center, 1));
    qe::Vec3 half;
    if (auto* b = dynamic_cast<qe::BoxCollider*>(col))
      half = b->size * s * 0.5f;
    else if (auto* sp = dynamic_cast<qe::SphereCollider*>(col))
      half = qe::Vec3(sp->radius * std::max({s.x, s.y, s.z}));
    else
      continue;
    out.push_back({centre - half, centre + half});
  }
}

struct Scan {
  std::vector<Box> deadly, pads, gems;
};

bool slides(const qe::GameObject* o) {
  for (const qe::GameObject* a = o; a; a = a->parent())
    for (auto& c : a->components()) {
      const std::string& type = c->type().name;
      if (type == "Cube_Movement" || type == "SmallCube_Movement") return true;
    }
  return false;
}

// What lies between z_from and z_to: the deadly boxes, the pads and the diamonds. Walks the world's live
// colliders (every part that matters has one) rather than the whole scene.
void scan(qe::World& w, float z_from, float z_to, Scan& s) {
  const qe::GameObject* last = nullptr;
  for (qe::Collider* col : w.components<qe::Collider>()) {
    qe::GameObject* o = &col->game_object();
    if (o == last) continue;  // one look per object, whatever its number of colliders
    last = o;
    const bool deadly = o->compare_tag("Finish"), pad = o->compare_tag("Jump"),
               gem = o->compare_tag("Daimond");
    if (!deadly && !pad && !gem) continue;
    const float z = o->transform().position().z;
    if (z < z_from - 40 || z > z_to + 40 || !o->active_in_hierarchy())
      continue;  // large parts: origin at one end
    if (deadly) {
      const size_t first = s.deadly.size();
      collect_boxes(o, s.deadly);
      if (s.deadly.size() > first && slides(o))
        for (size_t i = first; i < s.deadly.size(); ++i) s.deadly[i].moving = true;
    }
    const qe::Vec3 p = o->transform().position();
    if (pad) s.pads.push_back({p - qe::Vec3(1.2f, 0, 1.5f), p + qe::Vec3(1.2f, 1, 1.5f)});
    if (gem) s.gems.push_back({p - qe::Vec3(0.8f), p + qe::Vec3(0.8f)});
  }
}

}  // namespace

Autoplay::Autoplay(App& app, int runs, double seconds, std::FILE* out)
    : app_(app), max_runs_(runs), max_seconds_(seconds), out_(out) {}

// A full-screen ad over the game: the bot watches a video to its end, and closes the ad once it can, as a
// player would.
bool Autoplay::watch_ad() {
  qe::AdSystem* ads = app_.world().subsystem<qe::AdSystem>();
  const auto showing = ads ? ads->network().showing() : std::nullopt;
  if (!showing) return false;
  release_finger();
  const std::string close = std::string(qe::HouseScreens::kFullScreenRoot) + "/Close";
  qe::GameObject* button = app_.world().find(close);
  const bool watched = showing->kind != qe::AdKind::Rewarded || showing->rewarded;
  if (watched && button && button->active_in_hierarchy()) {
    std::string error;
    if (!app_.tap(close, error)) std::fprintf(out_, "autoplay: %s\n", error.c_str());
  }
  return true;
}

void Autoplay::release_finger() {
  if (finger_down_) app_.world().input().finger_up(0);
  finger_down_ = false;
}

bool Autoplay::before_frame() {
  qe::World& w = app_.world();
  const double now = w.clock().time();
  if (max_seconds_ >= 0 && now >= max_seconds_) return false;
  if (max_runs_ >= 0 && int(done_.size()) >= max_runs_) return false;
  if (watch_ad()) return true;

  switch (phase_) {
    case Phase::Menu: {
      MoveMent* ball = MoveMent::Instance.get();
      const bool fresh_ball = ball && !ball->destroyed() && ball->game_object().active_in_hierarchy();
      if (UI_Manager::GameStarting && fresh_ball && !w.load_pending()) {  // a restart entry starts at once
        phase_ = Phase::Running;
        run_started_ = now;
        target_ = 0;
        diamonds_at_start_ = w.prefs().get_int("Daimond", 0);
        break;
      }
      if (UI_Manager::GameStarting) break;  // the restart's scene is still on its way
      qe::GameObject* play = w.find(kPlayButton);
      qe::GameObject* loading = w.find("Canvas/Loading");
      if (play && play->active_in_hierarchy() && !(loading && loading->active_in_hierarchy())) {
        std::string error;
        if (!app_.tap(kPlayButton, error)) std::fprintf(out_, "autoplay: %s\n", error.c_str());
      }
      break;
    }
    case Phase::Running: {
      MoveMent* ball = MoveMent::Instance.get();
      if (!ball) break;
      if (!ball->game_object().active_in_hierarchy()) {  // burst
        if (std::getenv("AUTOPLAY_DEBUG")) {
          const qe::Vec3 p = ball->transform().position();
          Scan s;
          scan(w, p.z - 5, p.z + 5, s);
          std::fprintf(out_, "crash at (%.2f, %.2f, %.2f) speed %.1f\n", p.x, p.y, p.z, ball->speed);
          for (const Box& b : s.deadly)
            if (b.hi.z > p.z - 3 && b.lo.z < p.z + 3)
              std::fprintf(out_, "  deadly x %.2f..%.2f y %.2f..%.2f z %.2f..%.2f\n", b.lo.x, b.hi.x, b.lo.y,
                           b.hi.y, b.lo.z, b.hi.z);
        }
        release_finger();
        last_z_ = ball->transform().position().z;
        phase_ = Phase::Crashed;
        phase_since_ = now;
        break;
      }
      steer_toward(choose_target_x());
      break;
    }
    case Phase::Crashed:
      if (!UI_Manager::GameStarting) {
        Run r;
        r.distance = last_z_;
        r.score = w.prefs().get_int("score", 0);
        r.diamonds = w.prefs().get_int("Daimond", 0) - diamonds_at_start_;
        r.seconds = now - run_started_;
        done_.push_back(r);
        std::fprintf(out_, "run %zu: distance %.0f, score %d, diamonds %d, %.1f s\n", done_.size(),
                     r.distance, r.score, r.diamonds, r.seconds);
        std::fflush(out_);
        phase_ = Phase::GameOver;
        phase_since_ = now;
      }
      break;
    case Phase::GameOver:
      if (max_runs_ >= 0 && int(done_.size()) >= max_runs_) return false;
      if (now - phase_since_ > 1.0) {
        std::string error;
        if (!app_.tap(kRestartButton, error)) {
          std::fprintf(out_, "autoplay: %s\n", error.c_str());
          return false;
        }
        phase_ = Phase::Menu;
      }
      break;
  }
  return true;
}

void Autoplay::after_frame() {}

// Plans the next 50 frames on a grid of lines across the road: a line is closed at a frame when the ball
// there would touch something deadly; from each open line the ball can reach the lines within one frame's
// drag, if none between is closed. The bot takes the first step of the open path that picks up the most
// diamonds and stays nearest the middle.
float Autoplay::choose_target_x() {
  MoveMent* ball = MoveMent::Instance.get();
  const qe::Vec3 p = ball->transform().position();
  const float v = std::max(ball->speed, 20.0f);
  constexpr int kSteps = 50;
  constexpr float kLane = 0.2f, kEdge = 9.88f;
  constexpr int kLanes = int(2 * kEdge / kLane) + 1;
  const int reach = int(kMaxDragPixels * kPixelsToUnits / kLane);  // lanes per frame
  const float frame_dz = v / 60.0f;
  const float horizon = frame_dz * kSteps + 4;
  Scan s;
  scan(app_.world(), p.z, p.z + horizon, s);
  const bool airborne = p.y > 1.2f;
  auto lane_x = [&](int l) { return -kEdge + float(l) * kLane; };

  std::vector<uint8_t> closed(size_t(kSteps) * kLanes, 0);
  std::vector<float> reward(size_t(kSteps) * kLanes, 0.0f);
  auto at = [&](int k, int l) { return size_t(k) * kLanes + size_t(l); };
  const float margin = 0.3f;
  const float z_pad = frame_dz * 0.5f + 0.2f;  // the ball covers a frame's distance between two looks
  for (const Box& h : s.deadly) {
    if (h.hi.y < 0.08f) continue;                          // flat on the road
    if (airborne && h.hi.y < p.y - kBallRadius) continue;  // passing over it
    if (h.lo.y > p.y + kBallRadius + 0.2f) continue;       // high above
    // Rows behind a jump pad are flown over when the ball takes the pad.
    bool jumped = false;
    for (const Box& pad : s.pads)
      if (h.lo.z > pad.lo.z && h.hi.z < pad.lo.z + v * 0.42f && pad.hi.z > p.z) jumped = true;
    for (int k = 0; k < kSteps; ++k) {
      const float z = p.z + frame_dz * float(k);
      if (z + kBallRadius < h.lo.z - z_pad || z - kBallRadius > h.hi.z + z_pad) continue;
      // A sliding hazard may be anywhere its speed takes it by then (sliders move at most 10 units/s).
      const float drift = h.moving ? 10.0f * float(k) / 60.0f + 0.3f : 0.0f;
      for (int l = 0; l < kLanes; ++l) {
        const float x = lane_x(l);
        if (x + kBallRadius + margin + drift > h.lo.x && x - kBallRadius - margin - drift < h.hi.x) {
          bool over_pad = false;
          if (jumped)
            for (const Box& pad : s.pads) over_pad |= x > pad.lo.x - 0.5f && x < pad.hi.x + 0.5f;
          if (!over_pad) closed[at(k, l)] = 1;
        }
      }
    }
  }
  for (const Box& g : s.gems)
    for (int k = 0; k < kSteps; ++k) {
      const float z = p.z + frame_dz * float(k);
      if (z + kBallRadius < g.lo.z || z - kBallRadius > g.hi.z) continue;
      for (int l = 0; l < kLanes; ++l)
        if (lane_x(l) + kBallRadius > g.lo.x && lane_x(l) - kBallRadius < g.hi.x) reward[at(k, l)] += 3.0f;
    }
  // Pads in front of a closed row are worth heading for.
  for (const Box& pad : s.pads)
    for (int k = 0; k < kSteps; ++k) {
      const float z = p.z + frame_dz * float(k);
      if (z < pad.lo.z || z > pad.hi.z) continue;
      for (int l = 0; l < kLanes; ++l)
        if (lane_x(l) > pad.lo.x && lane_x(l) < pad.hi.x) reward[at(k, l)] += 0.5f;
    }

  // best[k][l]: the most that an open path from line l at frame k can gather; -inf when every path closes.
  constexpr float kDead = -1e9f;
  std::vector<float> best(size_t(kSteps) * kLanes, kDead);
  for (int l = 0; l < kLanes; ++l)
    if (!closed[at(kSteps - 1, l)]) best[at(kSteps - 1, l)] = reward[at(kSteps - 1, l)];
  // The open stretches of each line: two lanes are joined within a frame when one open stretch holds both.
  std::vector<int> stretch(size_t(kSteps) * kLanes, -1);
  for (int k = 0; k < kSteps; ++k) {
    int id = -1;
    bool in = false;
    for (int l = 0; l < kLanes; ++l) {
      if (closed[at(k, l)]) {
        in = false;
        continue;
      }
      if (!in) ++id;
      in = true;
      stretch[at(k, l)] = id;
    }
  }
  auto open_between = [&](int k, int a, int b) {
    return stretch[at(k, a)] >= 0 && stretch[at(k, a)] == stretch[at(k, b)];
  };
  // From line l at frame k the ball may reach any line n of frame k + 1 within `reach` lanes and in l's open
  // stretch; a move costs a little per lane, and the middle is preferred. The best of those is a sliding
  // maximum on each side of l: one pass each way per stretch instead of a window per lane.
  constexpr float kMoveCost = 0.002f;
  std::vector<float> value(kLanes), left(kLanes), right(kLanes);
  std::vector<int> window(kLanes);
  auto sliding_max = [&](int lo, int hi, int dir, const std::vector<float>& key, std::vector<float>& out) {
    // out[l] = max of key[n] for n between l - dir * reach and l (within lo..hi), walking in direction dir.
    int head = 0, tail = 0;
    for (int l = dir > 0 ? lo : hi; dir > 0 ? l <= hi : l >= lo; l += dir) {
      while (tail > head && key[size_t(window[size_t(tail - 1)])] <= key[size_t(l)]) --tail;
      window[size_t(tail++)] = l;
      while (std::abs(window[size_t(head)] - l) > reach) ++head;
      out[size_t(l)] = key[size_t(window[size_t(head)])];
    }
  };
  std::vector<float> key_left(kLanes), key_right(kLanes);
  for (int k = kSteps - 2; k >= 0; --k) {
    for (int n = 0; n < kLanes; ++n) {
      const float next = best[at(k + 1, n)];
      value[size_t(n)] = next <= kDead ? kDead : next - 0.0005f * std::abs(lane_x(n));
      key_left[size_t(n)] = value[size_t(n)] + kMoveCost * float(n);
      key_right[size_t(n)] = value[size_t(n)] - kMoveCost * float(n);
    }
    for (int lo = 0; lo < kLanes;) {
      if (stretch[at(k + 1, lo)] < 0) {
        ++lo;
        continue;
      }
      int hi = lo;
      while (hi + 1 < kLanes && stretch[at(k + 1, hi + 1)] == stretch[at(k + 1, lo)]) ++hi;
      sliding_max(lo, hi, +1, key_left, left);
      sliding_max(lo, hi, -1, key_right, right);
      for (int l = lo; l <= hi; ++l) {
        if (closed[at(k, l)]) continue;
        const float b =
            std::max(left[size_t(l)] - kMoveCost * float(l), right[size_t(l)] + kMoveCost * float(l));
        if (b > kDead * 0.5f) best[at(k, l)] = reward[at(k, l)] + b;
      }
      lo = hi + 1;
    }
  }
  const int here = std::clamp(int(std::lround((p.x + kEdge) / kLane)), 0, kLanes - 1);
  float best_value = kDead;
  int choice = here;
  for (int n = std::max(0, here - reach); n <= std::min(kLanes - 1, here + reach); ++n) {
    const float value = best[at(1, n)];
    if (value <= kDead || !open_between(1, here, n)) continue;
    const float score = value - 0.002f * float(std::abs(n - here));
    if (score > best_value) {
      best_value = score;
      choice = n;
    }
  }
  if (best_value <= kDead) {
    // Every path closes: take the one that stays open longest, as a player would.
    std::vector<int> depth(size_t(kSteps) * kLanes, -1);
    for (int l = 0; l < kLanes; ++l)
      if (!closed[at(kSteps - 1, l)]) depth[at(kSteps - 1, l)] = 0;
    for (int k = kSteps - 2; k >= 0; --k)
      for (int l = 0; l < kLanes; ++l) {
        if (closed[at(k, l)]) continue;
        int d = 0;
        for (int n = std::max(0, l - reach); n <= std::min(kLanes - 1, l + reach); ++n)
          if (depth[at(k + 1, n)] >= 0 && open_between(k + 1, l, n)) d = std::max(d, depth[at(k + 1, n)] + 1);
        depth[at(k, l)] = d;
      }
    int longest = -1;
    for (int n = std::max(0, here - reach); n <= std::min(kLanes - 1, here + reach); ++n)
      if (depth[at(1, n)] > longest) {
        longest = depth[at(1, n)];
        choice = n;
      }
  }
  target_ = lane_x(choice);
  return target_;
}

void Autoplay::steer_toward(float target_x) {
  qe::World& w = app_.world();
  qe::Input& in = w.input();
  if (!finger_down_) {
    finger_ = qe::Vec2(float(in.screen_width()) * 0.5f, float(in.screen_height()) * 0.3f);
    in.finger_down(0, finger_);
    finger_down_ = true;
    return;
  }
  const float x = MoveMent::Instance->transform().position().x;
  // Units to reference pixels at the player's sensitivity, then to this screen's pixels.
  float dx =
      std::clamp((target_x - x) / (kPixelsToUnits * steering::factor()), -kMaxDragPixels, kMaxDragPixels);
  dx /= steering::reference_pixels(1.0f);
  if (std::abs(dx) < 1.0f) return;
  finger_.x += std::round(dx);
  in.finger_move(0, finger_);
}

void Autoplay::print_summary() {
  if (done_.empty()) {
    std::fprintf(out_, "autoplay: no run finished\n");
    return;
  }
  float best = 0, total = 0;
  int diamonds = 0, best_score = 0;
  for (const Run& r : done_) {
    best = std::max(best, r.distance);
    total += r.distance;
    diamonds += r.diamonds;
    best_score = std::max(best_score, r.score);
  }
  std::fprintf(out_,
               "autoplay: %zu runs, best distance %.0f, mean distance %.0f, best score %d, %d diamonds\n",
               done_.size(), best, total / float(done_.size()), best_score, diamonds);
}

}  // namespace quillane
