#pragma once
// The ads layer in the world: the house network, its screens, and the hold that makes the game stand still
// (time and sound) while a full-screen ad covers it, as a phone pauses an app under an ad.
//
// Its settings (scenes/game_settings.json, section "ads"; any of them can be changed while the game runs):
//   ads.fill_rate                 share of loads that fill, 0..1
//   ads.load_latency              seconds from a load to its loaded (or failed) event
//   ads.frequency_cap             seconds an interstitial waits after the last full-screen ad closed
//   ads.interstitial_close_after  seconds before an interstitial can be closed
//   ads.reward_seconds            length of a rewarded video
//   ads.banner_rotate             seconds between two banner creatives
//   ads.creatives                 the creatives file, relative to the data folder
//
// In the frame: the screens follow the network at the start of the frame (after_input, before the UI takes
// its touches); the network's clock advances after the frame's work (after_frame), which is when its thread
// raises the events. Handlers that hand their work to the main thread run at the next frame's hand-over
// point.
#include <memory>
#include <optional>

#include "platform/ads/house_creatives.h"
#include "platform/ads/house_network.h"
#include "platform/ads/house_screens.h"
#include "platform/scene/world.h"

namespace qe {

class AdSystem : public Subsystem {
 public:
  explicit AdSystem(World& w);
  ~AdSystem() override;

  HouseAdNetwork& network() { return *network_; }
  HouseAdConfig config() const;

  void after_input() override;
  void after_frame() override;
  // Adds "ads": the settings in force, what shows (banner, full-screen ad, its seconds), and every ad object
  // with its state.
  void dump(Json& state) override;

  // What a player (or a script) does to the full-screen ad showing. False when none shows.
  bool finish_showing();  // watched to the end: a video earns its reward, then the ad closes
  bool close_showing();   // closed now: a video closed early earns nothing
  void fail();            // the loads under way fail; with none, the ad showing breaks off
  // How long the full-screen ad has been up (none when no ad shows).
  std::optional<double> showing_for() const;

 private:
  double setting(const char* key, double fallback, double lo) const;
  const HouseCreatives& creatives();
  void follow_full_screen();
  void follow_banner();
  void hold(bool on);

  World& world_;
  std::unique_ptr<HouseAdNetwork> network_;
  HouseScreens screens_;
  std::optional<HouseCreatives> creatives_;
  int up_serial_ = 0;  // the ad on the screen (0: none)
  double up_for_ = 0;
  bool holding_ = false;
  bool banner_on_ = false;
  double banner_for_ = 0;
  size_t banner_creative_ = 0;
};

}  // namespace qe
