#pragma once
// The ad controller: the game's only contact with the ad network. A banner at the bottom from its first
// frame, an interstitial kept loading for the continue screen after a crash, and rewarded videos that show
// themselves once loaded and add 50 diamonds when watched to the end.
//
// The network raises its events on its own thread; every handler here runs on the main thread, at the
// frame's hand-over point, so the reward's read-add-write of "Daimond" never meets a pickup or a purchase.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/scene/component.h"

namespace quillane {

class Admob : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Admob>& t);
  // The live controller; cleared when it is destroyed, so callers skip a missing one.
  static qe::Ref<Admob> Instance;

  void awake() override;
  void start() override;
  void on_destroy() override;

  void RequestBannerAd();
  void DestroyBannerAd();
  void RequestInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void RequestRewardAd();
  void ShowRewardAd();
  void OnGetMorePointsClicked();

  void HandleOnAdLoaded();
  void HandleOnAdOpening();
  void HandleOnAdClosed();
  void HandleOnRewardedAdLoaded();
  void HandleOnAdRewarded();
  void HandleOnRewardedAdClosed();

  // A rewarded video waits, loaded, to be shown.
  bool RewardAdLoaded() const;
  // `fn` runs once on the main thread: with true when the next video earns its reward, with false when it
  // closes without one.
  void await_reward(std::function<void(bool)> fn);

 private:
  using Handler = void (Admob::*)();
  bool ready();
  qe::AdRequest AdRequestBuild() const;
  qe::AdEvent::Token hand_over(qe::AdEvent& event, Handler h);
  void drop_interstitial_handlers();
  void drop_reward_handlers();
  void tell_reward_waiters(bool earned);

  std::shared_ptr<qe::BannerView> adBanner;
  std::shared_ptr<qe::InterstitialAd> adInterstitial;
  qe::RewardedVideo* adReward = nullptr;
  std::string idApp, idBanner, idInterstitial, idReward;
  // One subscription of each handler: the interstitial's on the current interstitial, the video's on the
  // shared video object (a second request before a close must not double the next reward).
  std::optional<std::array<qe::AdEvent::Token, 3>> interstitial_handlers_, reward_handlers_;
  std::vector<std::function<void(bool)>> reward_waiters_;
};

}  // namespace quillane
