// The house network as a phone's ad SDK behaves: events from its own thread when a load settles, fill and
// latency, one full-screen ad at a time, the frequency cap, and failures.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads/house_network.h"

namespace qe {
namespace {

constexpr const char* kUnit = "ca-app-pub-1234567890123456/1234567890";

// A network whose settings the test changes, with a record of every event and the thread it came on.
struct Net {
  HouseAdConfig config;
  std::vector<std::string> log;
  // The network asks for its settings through a callback, so a test can change config between two
  // calls and the next reading sees the new value.
  HouseAdNetwork net{[this] { return config; }, [this](const std::string& l) { log.push_back(l); }};

  // Guards events and threads: the network's thread appends to them while the test's thread takes
  // events out.
  std::mutex m;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void record(const std::string& what) {
    std::lock_guard<std::mutex> lock(m);
    events.push_back(what);
    threads.push_back(std::this_thread::get_id());
  }
  // The name is captured by value because the handler runs long after this call has returned.
  void watch(AdEvent& e, std::string name) {
    e.subscribe([this, name] { record(name); });
  }
  // Leaves events empty, so each take returns just what came since the one before. threads is not
  // cleared and goes on growing.
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(m);
    return std::exchange(events, {});
  }
};

TEST(HouseNetwork, ALoadSettlesAfterItsLatencyWithAnEventFromTheNetworksThread) {
  Net n;
  n.config.load_latency = 1;
  auto ad = n.net.create_interstitial(kUnit);
  n.watch(ad->on_loaded, "loaded");
  // The clock stands at 10 when the load is asked for, so a latency of 1 makes it due at 11: 10.5
  // is too early.
  n.net.advance(10);
  ad->load(AdRequest().add_keyword("game"));
  n.net.advance(10.5);
  EXPECT_TRUE(n.take().empty());
  EXPECT_FALSE(ad->is_loaded());
  n.net.advance(11);
  // Nothing waits between advance and take, so the tests count on advance returning after the
  // network's thread has run the handlers.
  EXPECT_EQ(n.take(), (std::vector<std::string>{"loaded"}));
  EXPECT_TRUE(ad->is_loaded());
  ASSERT_EQ(n.threads.size(), 1u);
  EXPECT_NE(n.threads[0], std::this_thread::get_id());
}

TEST(HouseNetwork, FillDecidesWhetherALoadEndsLoadedOrFailed) {
  struct Case {
    double fill;
    const char* unit;
    const char* event;
  };
  // Rates of 1 and 0 leave nothing to chance. The third case keeps the full rate, so its failure
  // can come from the unit id alone.
  for (Case c : {Case{1, kUnit, "loaded"}, Case{0, kUnit, "failed"},
                 Case{1, "ca-app-pub-123/456", "failed"}}) {  // a malformed unit id is never filled
    Net n;
    n.config.fill_rate = c.fill;
    n.config.load_latency = 0;
    RewardedVideo& v = n.net.rewarded_video();
    n.watch(v.on_loaded, "loaded");
    n.watch(v.on_failed, "failed");
    v.load(AdRequest(), c.unit);
    n.net.advance(0);
    EXPECT_EQ(n.take(), (std::vector<std::string>{c.event})) << c.fill << " " << c.unit;
  }
}

TEST(HouseNetwork, AVideoWatchedToItsEndRewardsThenClosesAndClosedEarlyOnlyCloses) {
  for (bool watched : {true, false}) {
    Net n;
    n.config.load_latency = 0;
    RewardedVideo& v = n.net.rewarded_video();
    for (auto [e, name] : {std::pair{&v.on_opening, "opening"}, std::pair{&v.on_rewarded, "rewarded"},
                           std::pair{&v.on_closed, "closed"}})
      n.watch(*e, name);
    v.load(AdRequest(), kUnit);
    n.net.advance(0);
    v.show();
    ASSERT_TRUE(n.net.showing());
    EXPECT_EQ(n.net.showing()->kind, AdKind::Rewarded);
    if (watched) {
      n.net.earn_reward();
      n.net.earn_reward();  // the end is reached once
    }
    n.net.end_showing();
    n.net.advance(1);
    // The whole list is compared, so order counts as well as presence: a second reward, or a close
    // before the reward, fails here.
    EXPECT_EQ(n.take(), watched ? (std::vector<std::string>{"opening", "rewarded", "closed"})
                                : (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(v.is_loaded()) << "a shown video is used up";
    EXPECT_FALSE(n.net.showing());
  }
}

TEST(HouseNetwork, OneFullScreenAdAtATimeAndTheCapHoldsBackOnlyInterstitials) {
  Net n;
  n.config.load_latency = 0;
  n.config.frequency_cap = 60;
  auto first = n.net.create_interstitial(kUnit);
  auto second = n.net.create_interstitial(kUnit);
  RewardedVideo& video = n.net.rewarded_video();
  first->load(AdRequest());
  second->load(AdRequest());
  video.load(AdRequest(), kUnit);
  n.net.advance(100);
  first->show();
  // Refused because the first ad is still up. The refusal must not use up the second ad, which is
  // shown later without a new load.
  second->show();
  EXPECT_TRUE(second->is_loaded()) << "not shown over another ad";
  n.net.end_showing();
  n.net.advance(130);
  second->show();
  EXPECT_FALSE(n.net.showing()) << "30 s after the last full-screen ad: held back by the cap";
  EXPECT_TRUE(second->is_loaded());
  ASSERT_FALSE(n.log.empty());
  video.show();
  ASSERT_TRUE(n.net.showing()) << "a video the game asks for is never capped";
  n.net.end_showing();
  // The video was shown and closed at 130, so 191 is 61 s later, just past the cap of 60.
  n.net.advance(191);
  second->show();
  EXPECT_TRUE(n.net.showing()) << "past the cap";
}

TEST(HouseNetwork, FailBreaksOffTheLoadsUnderWayElseTheAdShowing) {
  Net n;
  n.config.load_latency = 5;
  RewardedVideo& v = n.net.rewarded_video();
  for (auto [e, name] : {std::pair{&v.on_loaded, "loaded"}, std::pair{&v.on_failed, "failed"},
                         std::pair{&v.on_rewarded, "rewarded"}, std::pair{&v.on_closed, "closed"}})
    n.watch(*e, name);
  v.load(AdRequest(), kUnit);
  // The load would settle at 5. It is broken off at once, and the advance to 10 goes past that
  // moment to prove that no loaded event follows.
  n.net.fail_now();
  n.net.advance(10);
  EXPECT_EQ(n.take(), (std::vector<std::string>{"failed"})) << "the load failed and never settles later";

  n.config.load_latency = 0;
  v.load(AdRequest(), kUnit);
  n.net.advance(10);
  v.show();
  // No load is under way this time, so the failure hits the ad on the screen: it raises failed,
  // then closed, and nothing is left showing.
  n.net.fail_now();
  n.net.advance(11);
  EXPECT_EQ(n.take(), (std::vector<std::string>{"loaded", "failed", "closed"})) << "no reward";
  EXPECT_FALSE(n.net.showing());
}

TEST(HouseNetwork, ALoadWhileLoadedSaysSoAgainAndADestroyedAdTakesNoMore) {
  Net n;
  n.config.load_latency = 0;
  auto ad = n.net.create_interstitial(kUnit);
  n.watch(ad->on_loaded, "loaded");
  ad->load(AdRequest());
  n.net.advance(0);
  // The ad is already loaded and has not been shown. The second request must still raise loaded,
  // or a caller waiting for that event would wait for ever.
  ad->load(AdRequest());
  n.net.advance(0);
  EXPECT_EQ(n.take().size(), 2u);
  // After destroy both load and show are called on the same object: they must do nothing and raise
  // nothing, not crash.
  ad->destroy();
  ad->load(AdRequest());
  ad->show();
  n.net.advance(1);
  EXPECT_TRUE(n.take().empty());
  EXPECT_FALSE(n.net.showing());
}

TEST(HouseNetwork, HandlersMayCallBackAndUnsubscribeWhileTheMainThreadWorks) {
  // The main thread loads, shows and subscribes while the network's thread raises: no event is lost, none
  // comes twice (a ThreadSanitizer build checks the hand-over).
  Net n;
  n.config.load_latency = 0;
  RewardedVideo& v = n.net.rewarded_video();
  std::atomic<int> loaded{0};
  AdEvent::Token t = v.on_loaded.subscribe([&] {
    ++loaded;
    (void)v.is_loaded();  // calling back into the network from its own thread
  });
  // Each round shows and closes the video, which uses it up, so the next load is a new one. With
  // no latency it settles in the same round's advance, which gives one event a round and 200 in
  // all.
  for (int i = 0; i < 200; ++i) {
    v.load(AdRequest(), kUnit);
    n.net.advance(i);
    v.show();
    n.net.end_showing();
  }
  EXPECT_EQ(loaded.load(), 200);
  EXPECT_TRUE(v.on_loaded.unsubscribe(t));
  // The token was spent by the first call, so the second finds no handler and says so.
  EXPECT_FALSE(v.on_loaded.unsubscribe(t));
}

// The accepted form is the prefix, 16 digits, the separator the caller names, then 10 digits. The
// rejected ids have the wrong separator, a letter as the sixteenth character, and a last part of 9
// digits.
TEST(AdIds, TheFormOfApplicationAndUnitIds) {
  EXPECT_TRUE(valid_ad_id("ca-app-pub-7391548026143785~4620971358", '~'));
  EXPECT_TRUE(valid_ad_id(kUnit, '/'));
  EXPECT_FALSE(valid_ad_id(kUnit, '~'));
  EXPECT_FALSE(valid_ad_id("ca-app-pub-739154802614378x/4620971358", '/'));
  EXPECT_FALSE(valid_ad_id("ca-app-pub-7391548026143785/462097135", '/'));
}

}  // namespace
}  // namespace qe
