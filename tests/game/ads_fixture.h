#pragma once
// App starts with the house network filling every request, for the tests of the ads, the continue and the
// revive.
#include "game_fixture.h"
#include "platform/ads/ad_system.h"
#include "run/game_stop.h"
#include "services/admob.h"

namespace quillane::testing {

class AdsTest : public GameTest {
 protected:
  AdsTest() { settings = {"ads.fill_rate=1", "ads.load_latency=0.5", "ads.frequency_cap=0"}; }

  qe::AdSystem& ads() { return *w().subsystem<qe::AdSystem>(); }
  std::optional<qe::HouseAdNetwork::Showing> showing() { return ads().network().showing(); }
  bool ad_up() { return showing().has_value(); }
  Admob& admob() { return *Admob::Instance; }
  // The run-start video (1 s after the ball's first frame, loaded 0.5 s later) is up.
  void until_run_start_video() {
    for (int i = 0; i < 200 && !ad_up(); ++i) frames(1);
    ASSERT_TRUE(ad_up());
  }
  // The videos that show themselves as the app starts (the shop's request and the run-start one) are closed
  // as they come, until the run-start requests have settled.
  void clear_start_ads() {
    for (int i = 0; i < 180; ++i) {
      if (ad_up()) ads().close_showing();
      frames(1);
    }
    ASSERT_FALSE(ad_up());
  }
  // The ball touches something deadly, as the physics would report it.
  void crash() {
    qe::GameObject* finish = w().create_object("Deadly");
    finish->set_tag("Finish");
    Game_Stop::Instance->on_collision_enter(qe::Collision{nullptr, finish});
  }
};

}  // namespace quillane::testing
