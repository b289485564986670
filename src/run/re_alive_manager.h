#pragma once
// The revive: after a crash, the revive panel offers a rewarded video; watched to its end, it brings the ball
// back where it burst, centred on the road, with the obstacles just ahead cleared; the world holds still
// ("revive") through a 3-2-1 countdown, then speed, score and music carry on from where they were. One revive
// a run.
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/text.h"
#include "run/game_stop.h"
#include "run/run_countdown.h"

namespace quillane {

class ReAlive_Manager : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<ReAlive_Manager>& t);
  static qe::Ref<ReAlive_Manager> Instance;

  qe::Ref<RunCountdown> Countdown;
  qe::Ref<qe::Text> Status;    // the revive panel's line: what to do, or why no video comes
  qe::ObjectRef ReviveButton;  // the continue panel's way to the revive panel; gone once used
  float clearAhead = 1.5f;     // seconds of road ahead, at the speed of the crash, cleared of obstacles
  float clearMin = 60;         // and never less than this many units
  float videoWait = 6;         // seconds to wait for a video before telling the player none came

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  // The revive panel's video button (after Game_Stop.CallRealiveAds): shows a loaded video, or asks for one
  // and keeps the panel until it comes.
  void WatchVideo();
  bool used() const { return used_; }
  bool waiting() const { return waiting_; }

 private:
  bool can_revive() const;
  void on_video(bool earned);
  void revive();
  void resume();
  void clear_ahead(float z, float length);
  void say(const std::string& line);

  std::string intro_;
  bool used_ = false;
  bool waiting_ = false;
  float wait_left_ = -1;
  bool count_due_ = false;  // the ball is back; the countdown starts once the video has closed
  Game_Stop::Crash crash_;
};

}  // namespace quillane
