#pragma once
// Pausing a run: the HUD's pause button, or the game losing the player's focus during a run (a call, another
// app, a hidden tab), holds the game still and shows the pause panel. Resume counts 3-2-1 before the ball
// moves again; home gives the run up (a beaten best score is kept) and goes to the start panel. While an ad
// is showing over the game, a loss of focus is left to the ad.
#include "platform/scene/component.h"
#include "run/run_countdown.h"

namespace quillane {

class RunPause : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<RunPause>& t);
  qe::ObjectRef PauseButton;  // shown while there is a run to pause
  qe::ObjectRef PausePanel;
  qe::Ref<RunCountdown> countdown;

  void start() override;
  void update() override;
  void on_application_focus(bool focus) override;
  void on_destroy() override;

  void Pause();
  void Resume();
  void Home();

  // The game is held for the pause (the panel or the countdown is up).
  bool paused() const { return holding_; }

 private:
  // A run the player can pause: started, the ball in one piece, no ad over it.
  bool running() const;
  void release();
  bool holding_ = false;
};

}  // namespace quillane
