/*
 * Adds up unscaled frame time and turns it into a number and a scale on one label, then hides the
 * label and runs a callback once. The digit and its pop are both worked out from the same elapsed
 * time, so they cannot drift apart. Normal completion and an abort share cancel to return to the
 * idle state.
 */
#include "run/run_countdown.h"

#include <algorithm>
#include <cmath>

#include "game/ui_text.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace quillane {

namespace {
constexpr float kPopScale = 1.4f;     // a number comes in this much larger
constexpr float kPopSeconds = 0.25f;  // and settles in this long
}  // namespace

void RunCountdown::start() {
  if (!counting_) label->game_object().set_active(false);
}

void RunCountdown::begin(std::function<void()> done) {
  done_ = std::move(done);
  elapsed_ = 0;
  counting_ = true;
  label->game_object().set_active(true);
  show();
}

void RunCountdown::cancel() {
  counting_ = false;
  done_ = {};
  label->game_object().set_active(false);
}

// With from = 3 and one-second steps, 0.5 s gives 3 - 0 = 3 and 2.2 s gives 3 - 2 = 1. The lower
// bound of 1 keeps 0 free to mean idle.
int RunCountdown::showing() const {
  if (!counting_ || step_seconds <= 0) return 0;
  return std::max(1, from - int(std::floor(elapsed_ / step_seconds)));
}

void RunCountdown::update() {
  if (!counting_) return;
  elapsed_ += qe::time().unscaled_delta();
  if (elapsed_ + 1e-6f >= float(from) * step_seconds) {
    // Taken out before cancel(), which clears done_. The countdown is already idle when the
    // callback runs, so the callback may begin another.
    std::function<void()> done = std::move(done_);
    cancel();
    if (done) done();
    return;
  }
  show();
}

void RunCountdown::show() {
  set_text(label, std::to_string(showing()));
  const float into = std::fmod(elapsed_, std::max(step_seconds, 1e-3f));
  const float k = std::clamp(into / kPopSeconds, 0.0f, 1.0f);
  label->transform().set_local_scale(qe::Vec3(kPopScale + (1.0f - kPopScale) * k));
}

void RunCountdown::describe(qe::TypeBuilder<RunCountdown>& t) {
  t.field("label", &RunCountdown::label);
  t.field("from", &RunCountdown::from).range(1, 10);
  t.field("step_seconds", &RunCountdown::step_seconds).range(0.05, 10);
}

}  // namespace quillane
