#pragma once
// What the house network puts on the screen, drawn with the game's own UI: the banner strip at the bottom and
// the full-screen ad (an interstitial the player can close after a moment, or a rewarded video: a countdown
// whose end earns the reward). Both are objects of their own that survive scene loads, on canvases above the
// game's. They are driven by the ads layer in real time, so they count down while the game stands still.
#include <functional>
#include <string>

#include "platform/ads/house_creatives.h"
#include "platform/ads/house_network.h"
#include "platform/scene/handle.h"

namespace qe {

class World;
class GameObject;
class Text;

class HouseScreens {
 public:
  static constexpr const char* kFullScreenRoot = "HouseAd";
  static constexpr const char* kBannerRoot = "HouseBanner";

  explicit HouseScreens(World& w) : world_(w) {}

  // Puts up the full-screen ad; `on_close` runs when the player presses its close button.
  void show_full_screen(AdKind kind, const HouseCreative& c, std::function<void()> on_close);
  // The countdown and the close button, `shown_for` seconds after the ad went up.
  void update_full_screen(AdKind kind, double shown_for, double close_after, double reward_seconds,
                          bool earned);
  void hide_full_screen();
  bool full_screen_up() const;

  void show_banner(const HouseCreative& c);
  void hide_banner();
  bool banner_up() const;

 private:
  GameObject* full_screen();
  GameObject* banner();
  GameObject* build_full_screen();
  GameObject* build_banner();
  void set_text(const char* path, const std::string& text);

  World& world_;
  ObjectRef full_, banner_;
  std::function<void()> on_close_;
};

}  // namespace qe
