/*
 * Drives the house ads from the world's frame and keeps the game held while a full-screen one
 * covers it. At the start of a frame after_input() compares what the network reports with what is
 * on the screen, and shows, updates or hides to match; at the end after_frame() moves the
 * network's clock, which lets loads settle and events go out. Closing or finishing an ad changes
 * the network alone, so the screen and the hold follow at the next after_input(). The numeric
 * settings are read afresh as they are needed, while the creatives are loaded once.
 */
#include "platform/ads/ad_system.h"

#include <algorithm>

namespace qe {

AdNetwork* ad_network(World& w) {
  AdSystem* s = w.subsystem<AdSystem>();
  return s ? &s->network() : nullptr;
}

AdSystem::AdSystem(World& w) : world_(w), screens_(w) {
  // The game stands still from the moment an ad goes up, before the frame in which it is first drawn.
  network_ = std::make_unique<HouseAdNetwork>([this] { return config(); },
                                              [this](const std::string& line) { world_.log().write(line); },
                                              [this] { hold(true); });
}

AdSystem::~AdSystem() {
  network_.reset();  // stops its thread while the world still takes posts
}

double AdSystem::setting(const char* key, double fallback, double lo) const {
  const double v = world_.settings().number(key, fallback);
  // A NaN fails this comparison too, so it also ends in lo.
  if (v >= lo) return v;
  world_.log().write(std::string("ads: ") + key + " = " + std::to_string(v) + " is below " +
                     std::to_string(lo) + ": " + std::to_string(lo) + " is used");
  return lo;
}

HouseAdConfig AdSystem::config() const {
  HouseAdConfig c;
  // Too high a share is cut without a log line: 1.5 becomes 1, while -0.2 becomes 0 and is logged
  // by setting().
  c.fill_rate = std::min(setting("ads.fill_rate", 1, 0), 1.0);
  c.load_latency = setting("ads.load_latency", 1, 0);
  c.frequency_cap = setting("ads.frequency_cap", 180, 0);
  return c;
}

const HouseCreatives& AdSystem::creatives() {
  if (!creatives_) {
    const std::string file = world_.settings().text("ads.creatives", "scenes/house_ads.json");
    std::vector<std::string> problems;
    creatives_ = load_house_creatives(world_.data_dir() + "/" + file, problems);
    for (const std::string& p : problems) world_.log().write("house ads: " + p);
  }
  return *creatives_;
}

void AdSystem::after_input() {
  follow_full_screen();
  follow_banner();
}

// The serial tells a new ad from the one already drawn, so an ad that replaces another between two
// frames gets its own creative and a fresh timer without a hide in between.
void AdSystem::follow_full_screen() {
  const std::optional<HouseAdNetwork::Showing> s = network_->showing();
  if (!s) {
    if (up_serial_) screens_.hide_full_screen();
    up_serial_ = 0;
    hold(false);
    return;
  }
  if (up_serial_ != s->serial) {
    // Serials start at 1, so with three creatives the ads 1, 2, 3, 4 take entries 0, 1, 2, 0. The
    // remainder relies on the loader leaving no list empty.
    const auto& list = creatives().full_screen;
    screens_.show_full_screen(s->kind, list[size_t(s->serial - 1) % list.size()],
                              [this] { close_showing(); });
    up_serial_ = s->serial;
    up_for_ = 0;
  } else {
    up_for_ += world_.clock().unscaled_delta();
  }
  const double length = setting("ads.reward_seconds", 5, 0);
  // The snapshot s predates earn_reward(), so this local flag lets the same frame's screen already
  // say that the reward is earned.
  bool earned = s->rewarded;
  if (s->kind == AdKind::Rewarded && !earned && up_for_ >= length) {
    network_->earn_reward();
    earned = true;
  }
  screens_.update_full_screen(s->kind, up_for_, setting("ads.interstitial_close_after", 2, 0), length,
                              earned);
  hold(true);
}

// Only the hold this layer took is let go (another part of the game may hold for "ad" too).
void AdSystem::hold(bool on) {
  if (on == holding_) return;
  holding_ = on;
  world_.hold("ad", on);
}

void AdSystem::follow_banner() {
  if (!network_->banner_loaded()) {
    if (banner_on_) screens_.hide_banner();
    banner_on_ = false;
    return;
  }
  const auto& list = creatives().banners;
  banner_for_ += world_.clock().unscaled_delta();
  const double rotate = setting("ads.banner_rotate", 30, 1);
  if (banner_on_ && banner_for_ < rotate) return;
  // A banner that comes back after a gap resumes with the creative it had, since the index moves
  // on only while one is up.
  if (banner_on_) banner_creative_ = (banner_creative_ + 1) % list.size();
  screens_.show_banner(list[banner_creative_ % list.size()]);
  banner_on_ = true;
  banner_for_ = 0;
}

void AdSystem::after_frame() {
  network_->advance(world_.clock().unscaled_time());
}

bool AdSystem::finish_showing() {
  const auto s = network_->showing();
  if (!s) return false;
  // The reward goes first: earn_reward() needs the ad to be still showing, and on_rewarded has to
  // precede on_closed. For an interstitial it does nothing.
  network_->earn_reward();
  network_->end_showing();
  return true;
}

bool AdSystem::close_showing() {
  if (!network_->showing()) return false;
  network_->end_showing();
  return true;
}

void AdSystem::fail() {
  network_->fail_now();
}

// Goes by what is on the screen, so it stays empty between a show() and the next after_input().
std::optional<double> AdSystem::showing_for() const {
  if (!up_serial_) return std::nullopt;
  return up_for_;
}

void AdSystem::dump(Json& state) {
  const HouseAdConfig c = config();
  Json ads = Json::array();
  for (const auto& a : network_->ads())
    ads.push_back({{"kind", ad_kind_name(a.kind)}, {"unit", a.unit}, {"state", a.state}});
  Json showing = nullptr;
  if (const auto s = network_->showing())
    showing = {{"kind", ad_kind_name(s->kind)}, {"seconds", up_for_}, {"reward_earned", s->rewarded}};
  RewardedVideo& v = network_->rewarded_video();
  state["ads"] = {{"app_id", network_->app_id()},
                  {"fill_rate", c.fill_rate},
                  {"load_latency", c.load_latency},
                  {"frequency_cap", c.frequency_cap},
                  {"banner", banner_on_},
                  {"showing", showing},
                  {"rewarded_subscriptions",
                   {{"loaded", v.on_loaded.subscriptions()},
                    {"rewarded", v.on_rewarded.subscriptions()},
                    {"closed", v.on_closed.subscriptions()}}},
                  {"objects", std::move(ads)}};
}

}  // namespace qe
