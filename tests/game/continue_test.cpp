// The continue after a crash: the game-over panel goes, an interstitial shows when one is loaded, then the
// continue panel; the revive panel, the loading overlay, the more-diamonds button and the log line.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/ui/animation.h"
#include "run/camara_movement.h"
#include "run/ui_manager.h"

namespace quillane::testing {
namespace {

class ContinueTest : public AdsTest {
 protected:
  // A run, a crash, and the game-over panel, with the run-start video out of the way.
  void game_over(bool filled = true) {
    boot();
    // Pass false when the settings fill no ads: there is nothing to close, and the 180 frames of
    // clear_start_ads are saved.
    if (filled) clear_start_ads();
    start_run();
    seconds(2);
    crash();
    // The panel comes 0.3 s after the crash, so 0.35 s lands just after it.
    seconds(0.35);
    ASSERT_TRUE(shown("Canvas/GameOver"));
  }
  qe::Animation* clips(const std::string& path) { return obj(path)->get_component<qe::Animation>(); }
  void press_continue() { tap("Canvas/GameOver/Card/Continue"); }
};

TEST_F(ContinueTest, WithNoInterstitialTheContinuePanelComesASecondLater) {
  settings = {"ads.fill_rate=0"};
  game_over(false);
  press_continue();
  EXPECT_TRUE(clips("Canvas/GameOver/Card")->is_playing("RestartPanalhide"));
  // The two waits bracket the routine's one second: at 0.9 s the panel must still be hidden, and
  // at 0.9 + 0.15 = 1.05 s it must be there.
  seconds(0.9);
  EXPECT_FALSE(shown("Canvas/Continue"));
  seconds(0.15);
  EXPECT_FALSE(ad_up());
  EXPECT_FALSE(shown("Canvas/GameOver"));
  EXPECT_TRUE(shown("Canvas/Continue"));
  EXPECT_TRUE(clips("Canvas/Continue/Card")->is_playing("Continue"));
  EXPECT_FALSE(UI_Manager::GameStarting) << "a continue alone does not resume the run";
}

TEST_F(ContinueTest, AnInterstitialShowsOverTheContinuePanelWhichComesInOnceItCloses) {
  game_over();
  press_continue();
  seconds(1.05);
  ASSERT_TRUE(ad_up());
  EXPECT_EQ(showing()->kind, qe::AdKind::Interstitial);
  EXPECT_TRUE(shown("Canvas/Continue")) << "beneath the ad";
  frames(30);
  EXPECT_FLOAT_EQ(clips("Canvas/Continue/Card")->clip_time(), 0) << "the game stands still under the ad";
  ads().close_showing();
  // After the close, 0.4 s leaves 0.1 s of margin over the clip time expected below, for the
  // frames the release itself takes.
  seconds(0.4);
  EXPECT_FALSE(ad_up());
  EXPECT_GT(clips("Canvas/Continue/Card")->clip_time(), 0.3f);
}

TEST_F(ContinueTest, PressedTwiceBothRoutinesPlayAndAskForTheInterstitial) {
  game_over();
  auto* cam = obj("Main Camera")->get_component<Camara_Movement>();
  // Other routines may be running already, so the count is compared with the one before the calls:
  // two more means the second call neither replaces the first routine nor is ignored.
  const size_t before = w().routine_count();
  cam->ShowCountinue();
  cam->ShowCountinue();
  EXPECT_EQ(w().routine_count(), before + 2);
  seconds(1.05);
  EXPECT_TRUE(ad_up()) << "the first shows it; the second finds it already showing";
  EXPECT_TRUE(shown("Canvas/Continue"));
  EXPECT_FALSE(shown("Canvas/GameOver"));
}

TEST_F(ContinueTest, TheLoadingOverlayShowsAtOnceAndGoesHalfASecondLater) {
  game_over();
  Game_Stop::Instance->adsLoading();
  EXPECT_TRUE(shown("Canvas/AdsLoading"));
  // 0.45 s falls short of the overlay's half second and 0.45 + 0.1 = 0.55 s is past it, so the
  // revive call in between must neither hide the overlay early nor restart its delay.
  seconds(0.45);
  EXPECT_TRUE(shown("Canvas/AdsLoading"));
  Game_Stop::Instance->ReAliveBall();  // whatever else happens meanwhile
  seconds(0.1);
  EXPECT_FALSE(shown("Canvas/AdsLoading"));
}

TEST_F(ContinueTest, TheRevivePanelOpensAndClosesAndMoreDiamondsLeavesForTheShop) {
  game_over();
  Game_Stop::Instance->ReAliveBall();
  EXPECT_TRUE(shown("Canvas/ReAlive"));
  tap("Canvas/ReAlive/Card/Close");
  EXPECT_FALSE(shown("Canvas/ReAlive"));
  Game_Stop::Instance->CallMoreDaimondAds();
  frames(3);
  EXPECT_EQ(w().active_scene_index(), 3);
}

TEST_F(ContinueTest, TheReviveLogLineNamesTheCrashPlaceAThousandAheadOrTheZeroVector) {
  settings = {"ads.fill_rate=0"};
  boot();
  frames(2);
  Game_Stop::Instance->CallRealiveAds();
  EXPECT_TRUE(w().log().contains("(0.00, 0.00, 0.00)")) << "before any crash";
  start_run();
  seconds(1);
  // Read before crash(), which takes the ball out of the scene.
  const qe::Vec3 ball = obj("Ball")->transform().position();
  crash();
  Game_Stop::Instance->CallRealiveAds();
  char line[96];
  // The expected text has a fixed 0.00 for x, keeps the ball's y and adds 1000 to its z: a ball at
  // y 0.5 and z 30 gives "(0.00, 0.50, 1030.00)".
  std::snprintf(line, sizeof line, "(0.00, %.2f, %.2f)", ball.y, ball.z + 1000);
  EXPECT_TRUE(w().log().contains(line)) << line;
}

}  // namespace
}  // namespace quillane::testing
