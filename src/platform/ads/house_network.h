#pragma once
// The house network: our own ad network, serving the game's own creatives. It behaves as a phone's ad SDK
// does: loads take a while and may go unfilled, full-screen ads are shown one at a time and no more often
// than the frequency cap allows, and every event comes from the network's own thread.
//
// Its clock is the main thread's: advance(now) hands the thread the time once a frame, and returns once the
// thread has settled every load that is due and raised the events waiting to go out. So a run of the game
// is the same every time, while the events still arrive from another thread.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_network.h"

namespace qe {

struct HouseAdConfig {
  double fill_rate = 1;      // the share of loads that fill, 0..1
  double load_latency = 1;   // seconds from a load to its loaded (or failed) event
  double frequency_cap = 0;  // an interstitial waits this long after the last full-screen ad closed
};

enum class AdKind { Banner, Interstitial, Rewarded };
const char* ad_kind_name(AdKind k);

class HouseAdNetwork : public AdNetwork {
 public:
  // `config` is asked at every load and show (the settings may change while the game runs); `log` and
  // `shown` (a full-screen ad has just gone up) are called on the main thread only.
  HouseAdNetwork(std::function<HouseAdConfig()> config, std::function<void(const std::string&)> log,
                 std::function<void()> shown = {}, uint32_t seed = 1);
  ~HouseAdNetwork() override;

  void initialize(const std::string& app_id) override;
  std::shared_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size,
                                            AdPosition position) override;
  std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) override;
  RewardedVideo& rewarded_video() override;

  // Main thread, once a frame, with the real time in seconds.
  void advance(double now);

  struct Showing {
    AdKind kind;
    int serial;  // counts the full-screen ads shown: picks the creative
    bool rewarded;
  };
  std::optional<Showing> showing() const;
  // The video showing has been watched to its end: the reward goes out (once).
  void earn_reward();
  // The full-screen ad showing goes away (the player closed it).
  void end_showing();
  // Every load under way fails now; with none under way, the ad showing breaks off (no reward).
  void fail_now();
  // The banner to show: the newest one loaded and not destroyed.
  bool banner_loaded() const;

  struct AdInfo {
    AdKind kind;
    std::string unit;
    const char* state;
  };
  std::vector<AdInfo> ads() const;
  const std::string& app_id() const { return app_id_; }

  enum class State { Idle, Loading, Loaded, Showing, Destroyed };
  enum class Event { Loaded, Failed, Opening, Rewarded, Closed };
  // What the network keeps of one ad object (the objects derive from it, so an event being raised keeps its
  // object alive).
  struct Entry {
    AdKind kind = AdKind::Banner;
    std::string unit;
    State state = State::Idle;
    double due = 0;     // when a load under way settles
    bool fill = false;  // drawn when the load began
    virtual ~Entry() = default;
    virtual AdEvent* event(Event e) = 0;  // null: this kind has no such event
  };

  // Used by the ad objects.
  void load(const std::shared_ptr<Entry>& e);
  bool is_loaded(const Entry& e) const;
  void show(const std::shared_ptr<Entry>& e);
  void destroy(const std::shared_ptr<Entry>& e);

 private:
  struct Raise {
    std::shared_ptr<Entry> entry;
    Event event;
  };
  void run();
  void settle(std::unique_lock<std::mutex>& lock);  // one tick's work, on whichever thread runs it
  bool due(const Entry& e) const;                   // a load that this tick settles
  bool load_due() const;                            // any
  void queue(const std::shared_ptr<Entry>& e, Event ev);
  void track(const std::shared_ptr<Entry>& e, const std::string& unit);
  void end_showing_locked();

  std::function<HouseAdConfig()> config_;
  std::function<void(const std::string&)> log_;
  std::function<void()> shown_;
  std::string app_id_;
  std::mt19937 fill_draw_;

  mutable std::mutex m_;
  std::condition_variable wake_, settled_;
  uint64_t tick_ = 0, done_ = 0;
  bool stop_ = false;
  double now_ = 0;
  std::optional<double> last_full_screen_end_;
  int shows_ = 0;
  std::vector<std::weak_ptr<Entry>> entries_;
  std::shared_ptr<Entry> showing_;
  bool reward_sent_ = false;
  std::vector<Raise> raises_;
  std::shared_ptr<RewardedVideo> rewarded_;
  std::thread thread_;
  // A page in the browser has one thread: there the tick's work runs inside advance(), in the same order.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr bool kOwnThread = false;
#else
  static constexpr bool kOwnThread = true;
#endif
};

}  // namespace qe
