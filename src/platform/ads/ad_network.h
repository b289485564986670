#pragma once
// The ad network as the game sees it: the only way the game reaches an ad network. The operations are the
// ones a phone's ad SDK offers (a banner, interstitials, one shared rewarded-video object, requests of
// keywords and extras), so the same game code can drive the house network on the desktop, in the browser and
// headless, and a phone's SDK through its Java bridge (docs/android.md).
//
// Threads: every operation is called on the main thread; the events are raised on the network's own thread.
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_request.h"

namespace qe {

class World;

enum class AdPosition { Top, Bottom };

// In density-independent pixels, as the SDKs size banners.
struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize standard_banner() { return {320, 50}; }
};

// A banner shows itself once it has loaded and stays until it is destroyed.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void destroy() = 0;
  AdEvent on_loaded, on_failed;
};

// A full-screen ad shown between two moments of the game. It is shown once; a new one is made for the next.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual bool is_loaded() const = 0;
  // Shows it if it is loaded; otherwise (or when the network holds it back) nothing happens.
  virtual void show() = 0;
  virtual void destroy() = 0;
  AdEvent on_loaded, on_failed, on_opening, on_closed;
};

// The network's one rewarded-video object, shared by every caller. A video watched to its end raises
// on_rewarded, then on_closed when the player leaves it; one closed early raises only on_closed.
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual void load(const AdRequest& request, const std::string& unit_id) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;
  AdEvent on_loaded, on_failed, on_opening, on_rewarded, on_closed;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void initialize(const std::string& app_id) = 0;
  virtual std::shared_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size,
                                                    AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) = 0;
  virtual RewardedVideo& rewarded_video() = 0;
};

// The world's ad network; null when the world has none (a bare test world): the game then runs without ads.
AdNetwork* ad_network(World& w);

// The form of the ids: "ca-app-pub-", 16 digits, then '~' (the application) or '/' (an ad unit), then 10
// digits: 38 characters.
bool valid_ad_id(const std::string& id, char separator);

}  // namespace qe
