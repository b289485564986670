// Pausing a run: by the HUD button and by losing focus, the 3-2-1 countdown, what stands still meanwhile,
// and giving the run up.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/audio/audio_system.h"
#include "run/game_stop.h"
#include "run/move_ment.h"
#include "run/run_countdown.h"
#include "run/scor_manager.h"
#include "run/ui_manager.h"

namespace quillane::testing {
namespace {

class PauseTest : public GameTest {
 protected:
  bool paused() { return w().held("pause"); }
  qe::Vec3 ball() { return MoveMent::Instance->transform().position(); }
  std::string countdown() { return shown("Canvas/Countdown") ? label(w(), "Canvas/Countdown") : ""; }
};

TEST_F(PauseTest, TheButtonHoldsTheRunStillAndResumeCountsThreeTwoOne) {
  boot();
  start_run();
  frames(150);  // 2.5 s of running: the first point came at 2 s, the next is due at 3 s
  ASSERT_TRUE(shown("Canvas/Hud/Pause"));
  const int score = Scor_Manager::scoreInt;
  tap("Canvas/Hud/Pause");
  EXPECT_TRUE(paused());
  EXPECT_TRUE(shown("Canvas/PausePanel"));
  EXPECT_FALSE(shown("Canvas/Hud/Pause"));
  const qe::Vec3 at = ball();
  const float speed = MoveMent::Instance->speed;
  const double t = w().clock().time();
  // Ten seconds on the pause panel, with a drag across the screen.
  w().input().finger_down(0, qe::Vec2(270, 500));
  frames(1);
  w().input().finger_move(0, qe::Vec2(470, 500));
  frames(599);
  w().input().finger_up(0);
  EXPECT_EQ(ball(), at) << "neither rolling nor steering";
  EXPECT_EQ(MoveMent::Instance->speed, speed) << "the speed ramp counts no paused frames";
  EXPECT_EQ(w().clock().time(), t);
  EXPECT_EQ(Scor_Manager::scoreInt, score) << "the score does not count";
  EXPECT_TRUE(w().subsystem<qe::AudioSystem>()->paused()) << "the music holds";

  tap("Canvas/PausePanel/Card/Resume");
  EXPECT_FALSE(shown("Canvas/PausePanel"));
  EXPECT_EQ(countdown(), "3");
  frames(60);
  EXPECT_EQ(countdown(), "2");
  frames(60);
  EXPECT_EQ(countdown(), "1");
  EXPECT_TRUE(paused()) << "the ball waits for the end of the countdown";
  EXPECT_EQ(ball(), at);
  frames(60);
  EXPECT_FALSE(paused());
  EXPECT_EQ(countdown(), "");
  EXPECT_FALSE(w().subsystem<qe::AudioSystem>()->paused());
  // The half second owed to the next point is still owed: nothing was lost, nothing given.
  frames(27);
  EXPECT_TRUE(shown("Canvas/Hud/Pause"));
  EXPECT_EQ(Scor_Manager::scoreInt, score);
  frames(6);
  EXPECT_EQ(Scor_Manager::scoreInt, score + 1);
  EXPECT_GT(ball().z, at.z) << "rolling again";
}

TEST_F(PauseTest, LosingFocusDuringARunPausesItAndAFocusLossInTheCountdownBringsThePanelBack) {
  boot();
  seconds(1.1);
  w().input().focus_changed(false);
  frames(1);
  EXPECT_FALSE(paused()) << "no run on the start panel";
  w().input().focus_changed(true);
  tap("Canvas/StartPanal/Play");
  frames(30);
  w().input().focus_changed(false);
  frames(1);
  EXPECT_TRUE(paused());
  EXPECT_TRUE(shown("Canvas/PausePanel"));
  w().input().focus_changed(true);
  frames(30);
  EXPECT_TRUE(paused()) << "coming back shows the panel; the player resumes";
  tap("Canvas/PausePanel/Card/Resume");
  frames(60);
  EXPECT_EQ(countdown(), "2");
  w().input().focus_changed(false);
  frames(1);
  EXPECT_TRUE(paused());
  EXPECT_TRUE(shown("Canvas/PausePanel"));
  EXPECT_EQ(countdown(), "");
  w().input().focus_changed(true);
  tap("Canvas/PausePanel/Card/Resume");
  EXPECT_EQ(countdown(), "3") << "a fresh countdown";
}

TEST_F(PauseTest, AFocusLossIsLeftToAnAdShowingOverTheRunAndNoPauseAfterTheCrash) {
  boot();
  start_run();
  w().hold("ad", true);
  w().input().focus_changed(false);
  frames(1);
  EXPECT_FALSE(paused());
  w().hold("ad", false);
  w().input().focus_changed(true);
  frames(1);
  Game_Stop::Instance->explode();  // the ball bursts
  frames(1);
  EXPECT_FALSE(shown("Canvas/Hud/Pause"));
  w().input().focus_changed(false);
  frames(1);
  EXPECT_FALSE(paused());
}

TEST_F(PauseTest, HomeGivesTheRunUpKeepsABeatenBestAndShowsTheStartPanel) {
  store->set_int("hscore", 1);
  boot([](qe::World&) { UI_Manager::number = 1; });  // after a restart every entry starts a run at once
  frames(1);
  ASSERT_TRUE(UI_Manager::GameStarting);
  seconds(4.5);  // points at 2, 3 and 4 s
  tap("Canvas/Hud/Pause");
  const int score = Scor_Manager::scoreInt;
  ASSERT_GT(score, 1);
  tap("Canvas/PausePanel/Card/Home");
  frames(1);
  EXPECT_FALSE(paused());
  EXPECT_EQ(w().active_scene_index(), 0);
  EXPECT_FALSE(UI_Manager::GameStarting);
  EXPECT_TRUE(shown("Canvas/StartPanal"));
  EXPECT_EQ(store->get_int("hscore", 0), score);
  EXPECT_EQ(label(w(), "Canvas/StartPanal/Best/Value"), std::to_string(score));
}

}  // namespace
}  // namespace quillane::testing
