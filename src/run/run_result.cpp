#include "run/run_result.h"

#include <algorithm>

#include "game/ui_text.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"

namespace quillane {

void RunResult::start() {
  best_before_ = qe::prefs().get_int("hscore", 0);
  newBest->set_active(false);
}

void RunResult::update() {
  const bool up = card->active_in_hierarchy();
  if (up && !shown_) {
    // The game-over step has stored the run's score under "score" (-1 for a first run that ended before
    // its first point).
    const int run = std::max(0, qe::prefs().get_int("score", 0));
    set_text(score, std::to_string(run));
    newBest->set_active(run > best_before_);
    best_before_ = std::max(best_before_, run);
  }
  shown_ = up;
}

void RunResult::describe(qe::TypeBuilder<RunResult>& t) {
  t.field("card", &RunResult::card);
  t.field("score", &RunResult::score);
  t.field("newBest", &RunResult::newBest);
}

}  // namespace quillane
