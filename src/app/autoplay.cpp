#include "app/autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "platform/ads/ad_system.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "run/move_ment.h"
#include "run/steering.h"
#include "run/ui_manager.h"

namespace quillane {
namespace {

constexpr float kPixelsToUnits = 0.045f;  // the ball's steering rate per reference pixel
constexpr float kFrame = 1.0f / 60.0f;    // the frame the game is paced to
constexpr int kPlanFrames = 56;           // a little over the flight from a pad to its landing
constexpr float kRamp = 0.2f, kTopSpeed = 110;
constexpr const char* kPlayButton = "Canvas/StartPanal/Play";
constexpr const char* kRestartButton = "Canvas/GameOver/Card/Restart";

// How far one screen pixel of drag moves the ball; a whole number of them on a screen so dense that single
// pixels would make the fine plan's lines needlessly many.
float pixel_step() {
  const float step = steering::reference_pixels(1.0f) * kPixelsToUnits * steering::factor();
  return step * std::max(1.0f, std::ceil(0.04f / step));
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

Autoplay::Autoplay(App& app, int runs, double seconds, std::FILE* out)
    : app_(app), max_runs_(runs), max_seconds_(seconds), out_(out), fairness_(kFrame) {}

bot::FlightModel Autoplay::flight_model() const {
  bot::FlightModel m;
  if (auto* p = app_.world().subsystem<qe::PhysicsWorld>()) m.gravity = p->gravity().y;
  m.frame = kFrame;
  m.step = qe::Clock::kFixedStep;
  return m;
}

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
        start_run(now);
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
        crashed(now);
        break;
      }
      if (w.clock().held()) break;  // a held frame runs no physics: nothing to follow or plan
      track_flight();
      plan_and_steer();
      break;
    }
    case Phase::Crashed:
      if (!current_.judged && after_crash_ < bot::Fairness::kAfter) {
        // The way must hold a few frames past the crash: the road as it goes on without the ball.
        const float z = last_ball_.z + last_speed_ * kFrame * float(++after_crash_);
        bot::look(w, z - 5, z + 10, sight_);
        fairness_.record(qe::Vec3(last_ball_.x, bot::kRestHeight, z), bot::Flight{}, last_speed_, sight_);
      }
      if (!current_.judged && after_crash_ >= bot::Fairness::kAfter) judge();
      if (!UI_Manager::GameStarting) finish_run(now);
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

void Autoplay::start_run(double now) {
  phase_ = Phase::Running;
  run_started_ = now;
  current_ = Run{};
  diamonds_at_start_ = app_.world().prefs().get_int("Daimond", 0);
  flight_ = bot::Flight{};
  last_vy_ = 0;
  fairness_.restart();
}

// Follows the ball's flight from what the physics shows: a sudden climb is a pad's throw (the pull-down is
// then due), a sudden drop is the pull-down.
void Autoplay::track_flight() {
  MoveMent* ball = MoveMent::Instance.get();
  const float vy = ball->Rigid ? ball->Rigid->velocity().y : 0;
  if (vy - last_vy_ > MoveMent::kJumpKick * 0.5f && vy > MoveMent::kJumpKick * 0.5f)  // not a landing
    flight_.pull_in = flight_model().thrown().pull_in;
  else if (flight_.pull_in > 0)
    --flight_.pull_in;
  if (vy - last_vy_ < -MoveMent::kPullDown * 0.5f) flight_.pull_in = 0;
  last_vy_ = vy;
  flight_.y = ball->transform().position().y;
  flight_.vy = vy;
}

void Autoplay::plan_and_steer() {
  MoveMent* ball = MoveMent::Instance.get();
  const qe::Vec3 p = ball->transform().position();
  // The ball runs at its speed, and the physics adds what its body carries along the road: a hard landing can
  // leave it a few units a second of its own, which it keeps (the road's contact barely brakes it). The
  // course is laid at the speed the ball really covers the road, as the fairness check's record has it.
  const float drift = ball->Rigid ? ball->Rigid->velocity().z : 0.0f;
  const float speed = std::max(ball->speed, 20.0f) + drift;
  last_ball_ = p;
  last_speed_ = speed;
  bot::look(app_.world(), p.z, p.z + speed * kFrame * kPlanFrames + 4, sight_);
  fairness_.record(p, flight_, speed, sight_);
  const float top = kTopSpeed + drift;
  bot::lay(sight_, p.z, speed, kRamp, top, kPlanFrames, kFrame, course_);
  bot::RouteRules rules;
  rules.reach = kThumb * kFrame * kPixelsToUnits * steering::factor();
  bot::RouteStart start;
  start.x = p.x;
  start.flight = flight_;
  bot::Route route = router_.plan(course_, start, rules, flight_model());
  if (!route.through) {
    // No way with room to spare: look again as finely as the fairness check does, with no room kept, so a
    // way a thumb could take is one the bot takes too.
    bot::RouteRules tight = rules;
    // Lines a whole screen pixel of drag apart, through the ball: each is a place the finger can put it.
    tight.lane = pixel_step();
    tight.through_ball = true;
    tight.margin = 0.01f;
    tight.room = 0;
    tight.doubt = 0;
    const bot::Route fine = router_.plan(course_, start, tight, flight_model());
    if (fine.through || fine.frames_alive > route.frames_alive) route = fine;
    if (!fine.through && !sight_.slides.empty()) {
      // Still none for every speed a small cube may draw: bet on the speed it draws on average rather than
      // ride into a wall that surely ends the run.
      hope_ = sight_;
      for (bot::Slide& s : hope_.slides) s.slow = s.fast = 0.5f * (s.slow + s.fast);
      bot::lay(hope_, p.z, speed, kRamp, top, kPlanFrames, kFrame, hope_course_);
      const bot::Route bet = router_.plan(hope_course_, start, tight, flight_model());
      if (bet.through) route = bet;
    }
  }
  steer_toward(route.x);
}

void Autoplay::crashed(double now) {
  release_finger();
  MoveMent* ball = MoveMent::Instance.get();
  const qe::Vec3 p = ball->transform().position();
  current_.distance = p.z;
  current_.crash_x = p.x;
  current_.speed = ball->speed;
  current_.hazard = bot::hazard_near(app_.world(), p);
  crash_frame_ = fairness_.frames();
  after_crash_ = 0;
  phase_ = Phase::Crashed;
  phase_since_ = now;
}

void Autoplay::judge() {
  current_.judged = true;
  current_.way_through =
      fairness_.way_through(crash_frame_, kThumb, kPixelsToUnits * steering::factor(), flight_model());
}

void Autoplay::finish_run(double now) {
  qe::World& w = app_.world();
  if (!current_.judged) judge();
  Run& r = current_;
  r.score = w.prefs().get_int("score", 0);
  r.diamonds = w.prefs().get_int("Daimond", 0) - diamonds_at_start_;
  r.seconds = now - run_started_;
  done_.push_back(r);
  const bot::Box& b = r.hazard.box;
  std::fprintf(out_,
               "run %zu: distance %.0f, score %d, diamonds %d, %.1f s; hit %s (x %.1f to %.1f, %.2f to %.2f "
               "high) at x "
               "%.1f, %.0f units/s: %s\n",
               done_.size(), r.distance, r.score, r.diamonds, r.seconds, r.hazard.name.c_str(), b.lo.x,
               b.hi.x, b.lo.y, b.hi.y, r.crash_x, r.speed,
               r.way_through ? "a thumb had a way through" : "no way through");
  std::fflush(out_);
  phase_ = Phase::GameOver;
  phase_since_ = now;
}

void Autoplay::steer_toward(float target_x) {
  qe::World& w = app_.world();
  qe::Input& in = w.input();
  const float width = float(in.screen_width()), height = float(in.screen_height());
  if (!finger_down_) {
    finger_ = qe::Vec2(width * 0.5f, height * 0.3f);
    in.finger_down(0, finger_);
    finger_down_ = true;
    return;
  }
  const float x = MoveMent::Instance->transform().position().x;
  // Units to reference pixels at the player's sensitivity, then to this screen's pixels.
  const float most = kThumb * kFrame;
  float dx = std::clamp((target_x - x) / (kPixelsToUnits * steering::factor()), -most, most);
  dx /= steering::reference_pixels(1.0f);
  // The finger moves by whole pixels: to the nearest one to where the ball should go.
  if (std::abs(dx) < 0.5f) return;
  if (finger_.x + dx < 0 || finger_.x + dx > width) {  // the thumb has reached the screen's edge: a new grip
    release_finger();
    return;
  }
  finger_.x += std::round(dx);
  in.finger_move(0, finger_);
}

void Autoplay::print_summary() {
  if (done_.empty()) {
    std::fprintf(out_, "autoplay: no run finished\n");
    return;
  }
  float best = 0, total = 0;
  int diamonds = 0, best_score = 0, through = 0;
  std::vector<double> lengths;
  for (const Run& r : done_) {
    best = std::max(best, r.distance);
    total += r.distance;
    diamonds += r.diamonds;
    best_score = std::max(best_score, r.score);
    through += r.way_through ? 1 : 0;
    lengths.push_back(r.seconds);
  }
  const int deaths = int(done_.size());
  std::fprintf(
      out_,
      "autoplay: %d runs, best distance %.0f, mean distance %.0f, best score %d, %d diamonds, median run "
      "%.1f s\n",
      deaths, best, total / float(deaths), best_score, diamonds, median(lengths));
  std::fprintf(
      out_,
      "autoplay: %d crashes; a thumb had a way through %d of them (the bot's faults), no way through %d "
      "(%.0f%% of the crashes)\n",
      deaths, through, deaths - through, 100.0 * double(deaths - through) / double(deaths));
}

}  // namespace quillane
