// The ad controller on the house network: the banner, the run-start requests, the rewarded video and its 50
// diamonds, the interstitial cycle, a missing controller, and the game standing still under a full-screen ad.
#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <thread>

#include "app/scenario.h"

#include "ads_fixture.h"
#include "economy/game.h"
#include "platform/audio/audio_system.h"
#include "platform/prefs/pref_store.h"
#include "run/camara_movement.h"
#include "run/move_ment.h"
#include "run/ui_manager.h"

namespace quillane::testing {
namespace {

// Counts the ads the network holds right now of one kind and in one state. Each match adds 1,
// since the comparison's bool converts to a number. Wrapping the state in a std::string compares
// it by its text, where two char pointers would compare by address.
size_t count_ads(qe::AdSystem& a, qe::AdKind kind, const char* state) {
  size_t n = 0;
  for (const auto& ad : a.network().ads()) n += ad.kind == kind && std::string(ad.state) == state;
  return n;
}

TEST_F(AdsTest, OneBannerPerControllerAtTheBottomUntilTheControllerGoes) {
  boot();
  frames(1);
  EXPECT_EQ(count_ads(ads(), qe::AdKind::Banner, "loading"), 1u) << "requested before the first frame";
  // The fixture's load latency is 0.5 s, so 0.6 s carries a request past its load with a little to
  // spare.
  seconds(0.6);
  EXPECT_TRUE(shown(qe::HouseScreens::kBannerRoot));
  seconds(5);
  EXPECT_EQ(count_ads(ads(), qe::AdKind::Banner, "loaded"), 1u) << "once per controller";

  // A scene load ends the controller and its banner; the next scene's controller has its own.
  w().load_scene_now(5);
  frames(1);
  EXPECT_FALSE(shown(qe::HouseScreens::kBannerRoot));
  seconds(0.6);
  EXPECT_TRUE(shown(qe::HouseScreens::kBannerRoot));
  // A count of 1 also shows that the first controller's banner no longer stands in the network's
  // list as loaded; a leftover would make it 2.
  EXPECT_EQ(count_ads(ads(), qe::AdKind::Banner, "loaded"), 1u);
}

TEST_F(AdsTest, TheRunStartVideoShowsItselfHoldsTheGameAndEarnsFiftyOnce) {
  store->set_int("Daimond", 7);
  boot();
  until_run_start_video();
  EXPECT_EQ(showing()->kind, qe::AdKind::Rewarded);
  frames(1);
  EXPECT_TRUE(w().held("ad"));
  EXPECT_TRUE(w().subsystem<qe::AudioSystem>()->paused()) << "the sound pauses under the ad";
  // Read one frame after the video came up, when the hold is already in place, so the comparison
  // after the wait can be exact.
  const double game_time = w().clock().time();
  // The video counts in real time while the game's time stands still.
  for (int i = 0; i < 60 * 5; ++i) frames(1);
  EXPECT_EQ(w().clock().time(), game_time);
  EXPECT_TRUE(showing()->rewarded);
  // The network raises the reward on its own thread and the game takes it up at a frame's
  // hand-over, so two frames pass before the balance is read: 7 + 50 = 57.
  frames(2);
  EXPECT_EQ(store->get_int("Daimond", 0), 57);
  EXPECT_EQ(Game::Instance->text1->text, "57") << "the wallet's label shows it in the same frame";
  tap(std::string(qe::HouseScreens::kFullScreenRoot) + "/Close");
  frames(3);
  EXPECT_EQ(store->get_int("Daimond", 0), 57) << "one video, one reward";
  EXPECT_FALSE(w().held("ad"));
  EXPECT_FALSE(w().subsystem<qe::AudioSystem>()->paused());
  EXPECT_GT(w().clock().time(), game_time);

  // The video was used up: a later show finds nothing.
  admob().ShowRewardAd();
  frames(2);
  EXPECT_FALSE(ad_up());
}

// The failed first request leaves its subscriptions behind, and two more requests follow. If each
// added its own handler, one finished video would pay 50 several times over: from 10 diamonds the
// balance must be 60, and 110 would betray a second subscription.
TEST_F(AdsTest, ARequestAfterAFailedLoadStillAddsFiftyAndLeavesOneSubscription) {
  settings = {"ads.fill_rate=0", "ads.load_latency=0.5"};
  store->set_int("Daimond", 10);
  boot();
  seconds(2);  // the run-start request failed, its subscriptions still in place
  qe::RewardedVideo& video = ads().network().rewarded_video();
  EXPECT_EQ(video.on_rewarded.subscriptions(), 1u);
  w().settings().set("ads.fill_rate", 1.0);
  admob().RequestRewardAd();
  admob().RequestRewardAd();
  EXPECT_EQ(video.on_rewarded.subscriptions(), 1u);
  // The helper waits for whatever ad comes up; here that is the newly requested video, which shows
  // itself once loaded.
  until_run_start_video();
  ASSERT_TRUE(ads().finish_showing());
  frames(2);
  EXPECT_EQ(store->get_int("Daimond", 0), 60);
  EXPECT_EQ(video.on_rewarded.subscriptions(), 0u) << "the close removes it";
}

TEST_F(AdsTest, ClosingAnInterstitialLoadsTheNextOneAtOnce) {
  boot();
  clear_start_ads();
  ASSERT_EQ(count_ads(ads(), qe::AdKind::Interstitial, "loaded"), 1u);
  admob().ShowInterstitialAd();
  ASSERT_TRUE(ad_up());
  EXPECT_EQ(showing()->kind, qe::AdKind::Interstitial);
  frames(1);
  // The close button comes after 2 s.
  const std::string close = std::string(qe::HouseScreens::kFullScreenRoot) + "/Close";
  EXPECT_FALSE(shown(close));
  // 125 frames at 60 a second are about 2.08 s, just past the button's delay.
  for (int i = 0; i < 125; ++i) frames(1);
  ASSERT_TRUE(shown(close));
  tap(close);
  frames(1);
  EXPECT_EQ(count_ads(ads(), qe::AdKind::Interstitial, "loading"), 1u) << "the next one is on its way";
  seconds(0.6);
  EXPECT_EQ(count_ads(ads(), qe::AdKind::Interstitial, "loaded"), 1u);
}

TEST_F(AdsTest, ShowingWithNothingLoadedDoesNothing) {
  settings = {"ads.fill_rate=0", "ads.load_latency=0.5"};
  boot();
  frames(1);
  admob().ShowInterstitialAd();  // none requested yet
  admob().ShowRewardAd();
  // Three seconds cover the run-start request at about 1 s and its 0.5 s latency, so the shows
  // below meet a failed request rather than a missing one.
  seconds(3);  // the run-start requests have failed
  admob().ShowInterstitialAd();
  admob().ShowRewardAd();
  frames(2);
  EXPECT_FALSE(ad_up());
  EXPECT_FALSE(w().held("ad"));
}

TEST_F(AdsTest, AGoneControllerIsClearedAndEveryCallerSkipsIt) {
  boot();
  frames(1);
  w().destroy(obj("Ads"));
  frames(1);
  EXPECT_FALSE(Admob::Instance.is_set());
  // The run-start requests, the continue and the video buttons all go on without one.
  MoveMent::Instance->ShowAds();
  for (const char* op : {"ShowCountinue", "ShowVideo"}) {
    qe::Component* cam = obj("Main Camera")->get_component<Camara_Movement>();
    cam->type().ops.at(op)(*cam);
  }
  seconds(2);
  EXPECT_FALSE(ad_up());
}

// A store that notes the thread of every write.
class ThreadNotingStore : public SharedStore {
 public:
  using SharedStore::SharedStore;
  // Integer writes alone are noted, which is enough here because the reward changes the "Daimond"
  // integer. The lock is let go before the base class writes, so it covers just the list.
  void set_int(std::string_view k, int32_t v) override {
    {
      std::lock_guard<std::mutex> lock(m);
      writers.push_back(std::this_thread::get_id());
    }
    SharedStore::set_int(k, v);
  }
  std::mutex m;
  std::vector<std::thread::id> writers;
};

TEST_F(AdsTest, TheRewardIsWrittenOnTheMainThreadAtTheFramesHandOver) {
  // The app is built by hand because the store has to be wrapped before init takes it. The lambda
  // is called on the spot to fill the options.
  app = std::make_unique<App>([this] {
    AppOptions o;
    o.headless = true;
    o.seed = 1;
    o.settings = settings;
    return o;
  }());
  app->set_scene_file(0, "tests/game/fixtures/home_plain.json");
  auto noting = std::make_unique<ThreadNotingStore>(store);
  // Taken before the move below leaves noting empty; the test reads the list of writers through
  // it.
  ThreadNotingStore* s = noting.get();
  std::string error;
  ASSERT_TRUE(app->init(error, std::move(noting))) << error;
  until_run_start_video();
  ads().finish_showing();
  frames(1);  // the network's thread raises the reward after this frame's work
  EXPECT_EQ(store->get_int("Daimond", 0), 0) << "not written from the network's thread";
  frames(1);
  EXPECT_EQ(store->get_int("Daimond", 0), 50);
  EXPECT_EQ(Game::Instance->text1->text, "50") << "on the wallet's label in that frame";
  std::lock_guard<std::mutex> lock(s->m);
  // Without a recorded write the loop below would pass having checked nothing.
  ASSERT_FALSE(s->writers.empty());
  // The test drives the frames itself, so its own thread is the main one.
  for (auto id : s->writers) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdsTest, NoFillASlowNetworkOrFailuresNeverFreezeTheGame) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;
    bool fail_loads;
  };
  for (const Case& c : {Case{"no fill", {"ads.fill_rate=0"}, false},
                        Case{"slow", {"ads.fill_rate=1", "ads.load_latency=60"}, false},
                        Case{"failing", {"ads.fill_rate=1", "ads.load_latency=3"}, true}}) {
    settings = c.settings;
    boot();
    start_run();
    if (c.fail_loads) ads().fail();
    seconds(3);
    EXPECT_FALSE(ad_up()) << c.name;
    EXPECT_TRUE(UI_Manager::GameStarting) << c.name;
    EXPECT_GT(MoveMent::Instance->transform().position().z, 30.0f) << c.name << ": the run goes on";
  }
}

TEST_F(AdsTest, AScriptSetsTheNetworkAndFinishesTheVideoShowing) {
  settings = {"ads.fill_rate=0"};
  boot();
  // The run-start video comes about 1 s after the first frame, so with no latency 70 frames at 60
  // a second leave some ten to spare. The two frames after the finish let the reward reach the
  // store before the second dump.
  std::istringstream script(R"(ad fill 1
ad latency 0
ad cap 30
frames 70
dump up
ad finish
frames 2
dump after
)");
  std::ostringstream out;
  std::string error;
  ASSERT_TRUE(run_script(*app, script, out, error)) << error;
  std::istringstream lines(out.str());
  std::string up, after;
  std::getline(lines, up);
  std::getline(lines, after);
  const qe::Json a = qe::Json::parse(up), b = qe::Json::parse(after);
  EXPECT_EQ(a["ads"]["frequency_cap"], 30);
  EXPECT_EQ(a["ads"]["showing"]["kind"], "rewarded");
  EXPECT_TRUE(b["ads"]["showing"].is_null());
  EXPECT_EQ(b["prefs"]["Daimond"], 50);

  // A fill rate above 1, a negative latency, an unknown word and a close with nothing showing must
  // each be refused. The last relies on the script above having finished its video.
  for (const char* bad : {"ad fill 2\n", "ad latency -1\n", "ad nothing\n", "ad close\n"}) {
    std::istringstream s(bad);
    EXPECT_FALSE(run_script(*app, s, out, error)) << bad;
  }
}

}  // namespace
}  // namespace quillane::testing
