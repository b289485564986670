#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "app/app.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "run/move_ment.h"
#include "run/ui_manager.h"

namespace quillane {
namespace {

constexpr float kBallRadius = 0.5f;
constexpr float kPixelsToUnits = 0.045f;  // the ball's steering rate
constexpr float kMaxDragPixels = 40;      // per frame: a quick human flick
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

void scan(qe::GameObject* o, float z_from, float z_to, Scan& s) {
  if (o->destroyed() || !o->active_in_hierarchy()) return;
  const float z = o->transform().position().z;
  const bool near = z > z_from - 40 && z < z_to + 40;  // large templates have their origin at one end
  if (near) {
    if (o->compare_tag("Finish")) collect_boxes(o, s.deadly);
    if (o->compare_tag("Jump")) {
      const qe::Vec3 p = o->transform().position();
      s.pads.push_back({p - qe::Vec3(1.2f, 0, 1.5f), p + qe::Vec3(1.2f, 1, 1.5f)});
    }
    if (o->compare_tag("Daimond")) {
      const qe::Vec3 p = o->transform().position();
      s.gems.push_back({p - qe::Vec3(0.8f), p + qe::Vec3(0.8f)});
    }
  }
  for (qe::GameObject* c : o->children()) scan(c, z_from, z_to, s);
}

}  // namespace

Autoplay::Autoplay(App& app, int runs, double seconds, std::FILE* out)
    : app_(app), max_runs_(runs), max_seconds_(seconds), out_(out) {}

void Autoplay::release_finger() {
  if (finger_down_) app_.world().input().finger_up(0);
  finger_down_ = false;
}

bool Autoplay::before_frame() {
  qe::World& w = app_.world();
  const double now = w.clock().time();
  if (max_seconds_ >= 0 && now >= max_seconds_) return false;
  if (max_runs_ >= 0 && int(done_.size()) >= max_runs_) return false;

  switch (phase_) {
    case Phase::Menu: {
      if (UI_Manager::GameStarting) {  // a restart entry starts the run at once
        phase_ = Phase::Running;
        run_started_ = now;
        diamonds_at_start_ = w.prefs().get_int("Daimond", 0);
        break;
      }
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

float Autoplay::choose_target_x() {
  MoveMent* ball = MoveMent::Instance.get();
  const qe::Vec3 p = ball->transform().position();
  const float v = std::max(ball->speed, 20.0f);
  const float horizon = v * 0.9f + 10.0f;
  Scan s;
  for (qe::GameObject* r : app_.world().roots()) scan(r, p.z, p.z + horizon, s);
  const float lateral = kMaxDragPixels * kPixelsToUnits * 60.0f;  // units per second the bot can steer
  const float airborne = p.y > 1.2f;

  auto x_at = [&](float target, float t) {
    const float d = target - p.x;
    const float reach = lateral * std::max(t, 0.0f);
    return p.x + std::clamp(d, -reach, reach);
  };
  float best = p.x, best_cost = 1e30f;
  for (float c = -9.4f; c <= 9.41f; c += 0.2f) {
    // A jump pad on the way lifts the ball over what follows it for a while.
    float jump_from = 1e30f, jump_to = -1e30f;
    for (const Box& pad : s.pads) {
      if (pad.hi.z < p.z) continue;
      const float t = (pad.lo.z - p.z) / v;
      const float x = x_at(c, t);
      if (x + kBallRadius > pad.lo.x && x - kBallRadius < pad.hi.x) {
        jump_from = std::min(jump_from, pad.lo.z);
        jump_to = std::max(jump_to, pad.lo.z + v * 0.42f);
      }
    }
    float cost = std::abs(c - p.x) * 0.25f + std::abs(c) * 0.03f;
    for (const Box& h : s.deadly) {
      if (h.hi.z < p.z - kBallRadius || h.lo.z > p.z + horizon) continue;
      if (h.hi.y < 0.08f) continue;                          // flat on the road
      if (airborne && h.hi.y < p.y - kBallRadius) continue;  // passing over it
      if (h.lo.y > p.y + kBallRadius + 0.2f) continue;       // high above
      if (h.lo.z > jump_from && h.hi.z < jump_to) continue;
      const float t0 = (h.lo.z - kBallRadius - p.z) / v, t1 = (h.hi.z + kBallRadius - p.z) / v;
      const float xa = x_at(c, t0), xb = x_at(c, t1);
      const float margin = 0.3f;
      const float lo = std::min(xa, xb) - kBallRadius - margin, hi = std::max(xa, xb) + kBallRadius + margin;
      if (hi > h.lo.x && lo < h.hi.x) cost += 1000.0f / (1.0f + std::max(t0, 0.0f));
    }
    for (const Box& g : s.gems) {
      if (g.hi.z < p.z || g.lo.z > p.z + horizon) continue;
      const float t = (g.lo.z - p.z) / v;
      const float x = x_at(c, t);
      if (x + kBallRadius > g.lo.x && x - kBallRadius < g.hi.x) cost -= 6.0f;
    }
    if (cost < best_cost) {
      best_cost = cost;
      best = c;
    }
  }
  return best;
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
  float dx = (target_x - x) / kPixelsToUnits;
  if (std::abs(dx) < 1.0f) return;
  dx = std::clamp(dx, -kMaxDragPixels, kMaxDragPixels);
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
