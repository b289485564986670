// The revive: a rewarded video watched to its end brings the burst ball back where it burst, clears the
// obstacles just ahead, counts 3-2-1 while the world holds still, and the run carries on with its speed,
// score and music. One revive a run; no video, or one closed early, revives nothing.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "audio/audio_manager.h"
#include "platform/physics/collider.h"
#include "run/move_ment.h"
#include "run/re_alive_manager.h"
#include "run/scor_manager.h"
#include "run/ui_manager.h"

namespace quillane::testing {
namespace {

class ReviveTest : public AdsTest {
 protected:
  // A deadly block across the road at `z`, under `parent` when given (as a row's blocks are).
  qe::ObjectRef block(float z, qe::GameObject* parent = nullptr) {
    qe::GameObject* o = w().create_object("Block", parent);
    o->set_tag("Finish");
    o->transform().set_position(qe::Vec3(0, 1.5f, z));
    o->add_component<qe::BoxCollider>()->size = qe::Vec3(20, 3, 1);
    return o;
  }
  float crash_z = 0, crash_speed = 0, music_at = 0;
  // A run of 5 s, a crash, the continue panel, and the revive panel open.
  void to_revive_panel() {
    boot();
    clear_start_ads();
    start_run();
    seconds(5);
    crash_z = MoveMent::Instance->transform().position().z;
    crash_speed = MoveMent::Instance->speed;
    music_at = Audio_Manager::channel(0)->time();
    crash();
    seconds(0.35);
    tap("Canvas/GameOver/Card/Continue");
    seconds(1.05);
    ads().close_showing();  // the interstitial, when there is one
    frames(2);
    tap("Canvas/Continue/Card/Revive");
    ASSERT_TRUE(shown("Canvas/ReAlive"));
  }
  std::string status() { return label(w(), "Canvas/ReAlive/Card/Status"); }
  std::string number() { return shown("Canvas/Countdown") ? label(w(), "Canvas/Countdown") : ""; }
  int pieces() {
    int n = 0;
    for (qe::GameObject* r : w().roots()) n += r->name() == "Piece" && !r->destroyed();
    return n;
  }
};

TEST_F(ReviveTest, AWatchedVideoBringsTheBallBackAndTheRunCarriesOn) {
  to_revive_panel();
  const int score = Game_Stop::Instance->crash().score;
  const qe::ObjectRef near = block(crash_z + 20);
  qe::GameObject* row = w().create_object("Row");
  row->transform().set_position(qe::Vec3(0, -5, crash_z + 40));
  const qe::ObjectRef part = block(crash_z + 40, row);
  const qe::ObjectRef far = block(crash_z + 400);
  EXPECT_EQ(pieces(), 125);

  tap("Canvas/ReAlive/Card/Watch");
  EXPECT_EQ(status(), "Getting a video ready...") << "the run-start video was used: a new one is asked for";
  EXPECT_TRUE(shown("Canvas/ReAlive"));
  seconds(0.6);
  ASSERT_TRUE(ad_up());
  ads().network().earn_reward();  // watched to its end; the player has not closed it yet
  frames(2);
  EXPECT_EQ(store->get_int("Daimond", 0), 50) << "a revive video rewards too";
  const qe::Vec3 back = obj("Ball")->transform().position();
  EXPECT_TRUE(shown("Ball"));
  EXPECT_FLOAT_EQ(back.x, 0);
  EXPECT_NEAR(back.y, 0.5f, 1e-4);
  EXPECT_NEAR(back.z, crash_z, 1e-3);
  EXPECT_EQ(pieces(), 0) << "the burst spheres go";
  EXPECT_FALSE(near.alive());
  EXPECT_FALSE(part.alive());
  EXPECT_TRUE(far.alive()) << "only the way just ahead is cleared";
  EXPECT_FALSE(shown("Canvas/Continue/Card/Revive")) << "one revive a run";

  // The countdown waits for the ad to close, then counts while the world holds still.
  frames(90);
  EXPECT_EQ(number(), "");
  EXPECT_TRUE(w().held("revive"));
  ads().close_showing();
  std::vector<std::string> seen;
  const double game_time = w().clock().time();
  for (int i = 0; i < 400 && !UI_Manager::GameStarting; ++i) {
    frames(1);
    if (!number().empty() && (seen.empty() || seen.back() != number())) seen.push_back(number());
    if (!UI_Manager::GameStarting) {
      EXPECT_EQ(w().clock().time(), game_time);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_FALSE(w().held("revive"));
  EXPECT_NEAR(obj("Ball")->transform().position().z, crash_z, 1e-3) << "still, until the countdown ends";
  EXPECT_NEAR(MoveMent::Instance->speed, crash_speed, 0.5f);
  EXPECT_EQ(Scor_Manager::scoreInt, score);
  seconds(1.05);
  EXPECT_EQ(Scor_Manager::scoreInt, score + 1) << "the score counts on";
  EXPECT_GT(obj("Ball")->transform().position().z, crash_z + 20);
  EXPECT_NEAR(Audio_Manager::channel(0)->time(), music_at + 1.05f, 0.1f)
      << "the music takes up where it stopped";

  // The second crash of the run ends it: no second revive.
  crash();
  seconds(0.35);
  EXPECT_TRUE(shown("Canvas/GameOver"));
  Game_Stop::Instance->CallRealiveAds();
  seconds(1);
  EXPECT_FALSE(ad_up());
  EXPECT_FALSE(shown("Ball"));
}

TEST_F(ReviveTest, WithNoVideoThePlayerIsToldSoAndKeepsThePanel) {
  settings = {"ads.fill_rate=0"};
  to_revive_panel();
  tap("Canvas/ReAlive/Card/Watch");
  EXPECT_EQ(status(), "Getting a video ready...");
  seconds(6.1);
  EXPECT_EQ(status(), "No video right now. Try again in a moment.");
  EXPECT_TRUE(shown("Canvas/ReAlive"));
  EXPECT_FALSE(shown("Ball"));
  EXPECT_FALSE(UI_Manager::GameStarting);
}

TEST_F(ReviveTest, AVideoClosedEarlyRevivesNothing) {
  to_revive_panel();
  tap("Canvas/ReAlive/Card/Watch");
  seconds(0.6);
  ASSERT_TRUE(ad_up());
  frames(60);
  ads().close_showing();
  frames(2);
  EXPECT_EQ(status(), "Watch the video to the end to revive.");
  EXPECT_TRUE(shown("Canvas/ReAlive"));
  EXPECT_FALSE(shown("Ball"));
  EXPECT_EQ(store->get_int("Daimond", 0), 0);
  EXPECT_FALSE(ReAlive_Manager::Instance->used()) << "the player may try again";
}

}  // namespace
}  // namespace quillane::testing
