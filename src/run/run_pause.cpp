/*
 * Holds the world under its own reason string and releases it by way of a countdown, by going home
 * or on destruction. holding_ records whether this component has placed that hold, which keeps
 * hold and release paired however often the entry points are called. It stays true during the
 * countdown, so the run counts as paused until the ball can move.
 */
#include "run/run_pause.h"

#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "run/game_stop.h"
#include "run/scor_manager.h"
#include "run/ui_manager.h"

namespace quillane {

namespace {
constexpr const char* kReason = "pause";
}

void RunPause::start() {
  PausePanel->set_active(false);
  PauseButton->set_active(running());
}

bool RunPause::running() const {
  if (!UI_Manager::GameStarting || world().held("ad")) return false;
  Game_Stop* ball = Game_Stop::Instance.get();
  return ball && !ball->destroyed() && ball->game_object().active_in_hierarchy();
}

void RunPause::update() {
  // The button is hidden while the pause is held, and set_active is called only when the state has
  // to change.
  const bool offer = running() && !holding_;
  if (PauseButton->active_self() != offer) PauseButton->set_active(offer);
}

void RunPause::on_application_focus(bool focus) {
  if (!focus && running()) Pause();
}

void RunPause::on_destroy() {
  // Keeps the hold from outliving the component when its scene goes away mid-pause.
  release();
}

void RunPause::Pause() {
  // A call while already holding goes through: pausing again during the countdown cancels it and
  // brings the panel back without a second hold.
  if (!holding_ && !running()) return;
  if (!holding_) {
    holding_ = true;
    world().hold(kReason, true);
  }
  countdown->cancel();
  PausePanel->set_active(true);
}

void RunPause::Resume() {
  if (!holding_ || countdown->counting()) return;
  PausePanel->set_active(false);
  // The callback keeps a checked reference in place of a bare this, since the component may be
  // gone when the count ends.
  countdown->begin([self = qe::Ref<RunPause>(this)] {
    if (RunPause* p = self.get()) p->release();
  });
}

void RunPause::Home() {
  if (!holding_) return;
  countdown->cancel();
  release();
  // The run is given up: a beaten best score is kept, as at a game over, and home shows the start panel.
  qe::PrefStore& p = qe::prefs();
  if (p.get_int("score", 0) > p.get_int("hscore", 0)) p.set_int("hscore", p.get_int("score", 0));
  // These statics outlive the scene, so they are reset before the load; number = 0 makes the next
  // run scene open on its start panel.
  Scor_Manager::scoreInt = 0;
  UI_Manager::GameStarting = false;
  UI_Manager::number = 0;
  world().load_scene(0);
}

void RunPause::release() {
  if (!holding_) return;
  holding_ = false;
  world().hold(kReason, false);
}

void RunPause::describe(qe::TypeBuilder<RunPause>& t) {
  t.field("PauseButton", &RunPause::PauseButton);
  t.field("PausePanel", &RunPause::PausePanel);
  t.field("countdown", &RunPause::countdown);
  t.op("Pause", &RunPause::Pause);
  t.op("Resume", &RunPause::Resume);
  t.op("Home", &RunPause::Home);
}

}  // namespace quillane
