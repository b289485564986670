/*
 * Runs the life of each house ad as a small state machine and delivers its events. Ad objects pass
 * their calls to the network, which changes their entry under one mutex and queues events instead
 * of raising them on the spot. Once a frame advance() opens a tick; settle() then turns due loads
 * into loaded or failed and raises the queue with the mutex released. An ad has to be loaded
 * before it can be shown, and a closed one goes back to idle and needs a new load.
 */
#include "platform/ads/house_network.h"

#include <algorithm>
#include <cctype>

namespace qe {

const char* ad_kind_name(AdKind k) {
  switch (k) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
  }
  return "?";
}

// The length 38 is 11 characters of prefix, 16 digits, the separator at index 27 and 10 digits
// from index 28. The size is tested first, so the index and both digit ranges stay inside the
// string.
bool valid_ad_id(const std::string& id, char separator) {
  static const std::string prefix = "ca-app-pub-";
  if (id.size() != 38 || id.compare(0, prefix.size(), prefix) != 0 || id[27] != separator) return false;
  auto digits = [&id](size_t from, size_t n) {
    return std::all_of(id.begin() + long(from), id.begin() + long(from + n),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  };
  return digits(11, 16) && digits(28, 10);
}

namespace {

const char* state_name(HouseAdNetwork::State s) {
  using S = HouseAdNetwork::State;
  switch (s) {
    case S::Idle:
      return "idle";
    case S::Loading:
      return "loading";
    case S::Loaded:
      return "loaded";
    case S::Showing:
      return "showing";
    case S::Destroyed:
      return "destroyed";
  }
  return "?";
}

using Ev = HouseAdNetwork::Event;

// What every house ad object shares: its place in the network and its events, whichever of them its kind has.
template <class Interface>
class HouseAd : public Interface, public HouseAdNetwork::Entry {
 public:
  explicit HouseAd(HouseAdNetwork& n) : net_(n) {}
  // The requires tests look at compile time for the member in this kind's interface. A kind
  // without it answers null, and queue() drops the event.
  AdEvent* event(Ev e) override {
    switch (e) {
      case Ev::Loaded:
        return &this->on_loaded;
      case Ev::Failed:
        return &this->on_failed;
      case Ev::Opening:
        if constexpr (requires { this->on_opening; }) return &this->on_opening;
        return nullptr;
      case Ev::Rewarded:
        if constexpr (requires { this->on_rewarded; }) return &this->on_rewarded;
        return nullptr;
      case Ev::Closed:
        if constexpr (requires { this->on_closed; }) return &this->on_closed;
        return nullptr;
    }
    return nullptr;
  }
  // Weak, so an ad does not keep itself alive. make_ad() fills it in, and self() turns it into the
  // shared pointer that queued events hold.
  std::weak_ptr<HouseAd> me;

 protected:
  std::shared_ptr<Entry> self() { return me.lock(); }
  HouseAdNetwork& net_;
};

class HouseBanner : public HouseAd<BannerView> {
 public:
  using HouseAd::HouseAd;
  // The request plays no part in the result: the unit id and the fill draw decide whether a load
  // fills.
  void load(const AdRequest&) override { net_.load(self()); }
  void destroy() override { net_.destroy(self()); }
};

class HouseInterstitial : public HouseAd<InterstitialAd> {
 public:
  using HouseAd::HouseAd;
  void load(const AdRequest&) override { net_.load(self()); }
  bool is_loaded() const override { return net_.is_loaded(*this); }
  void show() override { net_.show(self()); }
  void destroy() override { net_.destroy(self()); }
};

class HouseRewarded : public HouseAd<RewardedVideo> {
 public:
  using HouseAd::HouseAd;
  // The one rewarded object serves whatever unit each load names, so its id arrives here rather
  // than through track().
  void load(const AdRequest&, const std::string& unit_id) override {
    unit = unit_id;
    net_.load(self());
  }
  bool is_loaded() const override { return net_.is_loaded(*this); }
  void show() override { net_.show(self()); }
};

template <class T>
std::shared_ptr<T> make_ad(HouseAdNetwork& n) {
  auto a = std::make_shared<T>(n);
  a->me = a;
  return a;
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(std::function<HouseAdConfig()> config,
                               std::function<void(const std::string&)> log, std::function<void()> shown,
                               uint32_t seed)
    : config_(std::move(config)), log_(std::move(log)), shown_(std::move(shown)), fill_draw_(seed) {
  // rewarded_ owns the video for the network's whole life, since entries_ holds weak pointers
  // only.
  auto r = make_ad<HouseRewarded>(*this);
  r->kind = AdKind::Rewarded;
  entries_.push_back(r);
  rewarded_ = r;
  // Started last, when the members that run() uses are ready.
  if (kOwnThread) thread_ = std::thread([this] { run(); });
}

HouseAdNetwork::~HouseAdNetwork() {
  {
    // Set under the mutex so the thread cannot miss it between testing its condition and going to
    // sleep. Events still queued at this point are not raised.
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void HouseAdNetwork::initialize(const std::string& app_id) {
  if (!valid_ad_id(app_id, '~'))
    log_("house ads: the application id '" + app_id +
         "' is not of the form ca-app-pub-<16 digits>~<10 digits>");
  std::lock_guard<std::mutex> lock(m_);
  app_id_ = app_id;
}

void HouseAdNetwork::track(const std::shared_ptr<Entry>& e, const std::string& unit) {
  e->unit = unit;
  if (!valid_ad_id(unit, '/'))
    log_("house ads: the ad unit id '" + unit +
         "' is not of the form ca-app-pub-<16 digits>/<10 digits>: it "
         "is never filled");
  std::lock_guard<std::mutex> lock(m_);
  // Forget the objects nobody holds any more.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& w) { return w.expired(); }),
                 entries_.end());
  entries_.push_back(e);
}

std::shared_ptr<BannerView> HouseAdNetwork::create_banner(const std::string& unit_id, AdSize, AdPosition) {
  auto b = make_ad<HouseBanner>(*this);
  b->kind = AdKind::Banner;
  track(b, unit_id);
  return b;
}

std::shared_ptr<InterstitialAd> HouseAdNetwork::create_interstitial(const std::string& unit_id) {
  auto a = make_ad<HouseInterstitial>(*this);
  a->kind = AdKind::Interstitial;
  track(a, unit_id);
  return a;
}

RewardedVideo& HouseAdNetwork::rewarded_video() {
  return *rewarded_;
}

// The caller holds m_. Events a kind lacks are dropped here, which is why settle() can use the
// result of event() without a null test.
void HouseAdNetwork::queue(const std::shared_ptr<Entry>& e, Event ev) {
  if (e->event(ev)) raises_.push_back({e, ev});
}

void HouseAdNetwork::load(const std::shared_ptr<Entry>& e) {
  if (!e) return;
  const HouseAdConfig c = config_();
  const bool valid = valid_ad_id(e->unit, '/');
  std::lock_guard<std::mutex> lock(m_);
  switch (e->state) {
    case State::Loading:
    case State::Showing:
    case State::Destroyed:
      return;  // a load under way goes on; a shown or destroyed ad takes no new load
    case State::Loaded:
      queue(e, Event::Loaded);  // still loaded: say so again
      return;
    case State::Idle:
      break;
  }
  e->state = State::Loading;
  // With now_ at 10 and a latency of 1 the load settles at the first tick that reaches 11. A
  // negative latency counts as 0, and even then the event waits for a tick.
  e->due = now_ + std::max(0.0, c.load_latency);
  // Drawn for invalid units too, so the sequence depends only on how many loads have begun. The
  // draw lies in [0, 1): a rate of 1 fills every valid unit and a rate of 0 none.
  const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(fill_draw_);
  e->fill = valid && draw < std::clamp(c.fill_rate, 0.0, 1.0);
}

bool HouseAdNetwork::is_loaded(const Entry& e) const {
  std::lock_guard<std::mutex> lock(m_);
  return e.state == State::Loaded;
}

void HouseAdNetwork::show(const std::shared_ptr<Entry>& e) {
  if (!e || e->kind == AdKind::Banner) return;
  const HouseAdConfig c = config_();
  std::string held_back;
  bool up = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (e->state != State::Loaded || showing_) return;
    // Closing either full-screen kind starts the wait, but only interstitials obey it. With a cap
    // of 60 and a close at 100, a show at 130 is held back and one at 160 goes up. A held-back ad
    // stays loaded and can be shown later.
    if (e->kind == AdKind::Interstitial && last_full_screen_end_ &&
        now_ - *last_full_screen_end_ < c.frequency_cap) {
      held_back = "house ads: interstitial held back: the last full-screen ad closed " +
                  std::to_string(int(now_ - *last_full_screen_end_)) + " s ago, the cap is " +
                  std::to_string(int(c.frequency_cap)) + " s";
    } else {
      e->state = State::Showing;
      showing_ = e;
      reward_sent_ = false;
      ++shows_;
      queue(e, Event::Opening);
      up = true;
    }
  }
  // Both callbacks run after the mutex is released: it is not recursive, so one that called back
  // into the network would deadlock.
  if (!held_back.empty()) log_(held_back);
  if (up && shown_) shown_();
}

// Destroying the ad on screen starts the frequency cap as a close does, but queues no closed
// event. Destroyed is final: a load under way never settles, though events already queued still go
// out.
void HouseAdNetwork::destroy(const std::shared_ptr<Entry>& e) {
  if (!e) return;
  std::lock_guard<std::mutex> lock(m_);
  if (showing_ == e) {
    showing_.reset();
    last_full_screen_end_ = now_;
  }
  e->state = State::Destroyed;
}

std::optional<HouseAdNetwork::Showing> HouseAdNetwork::showing() const {
  std::lock_guard<std::mutex> lock(m_);
  if (!showing_) return std::nullopt;
  return Showing{showing_->kind, shows_, reward_sent_};
}

// Only queues the reward; the ad stays up until end_showing(), so the reward goes out ahead of the
// closed event.
void HouseAdNetwork::earn_reward() {
  std::lock_guard<std::mutex> lock(m_);
  if (!showing_ || showing_->kind != AdKind::Rewarded || reward_sent_) return;
  reward_sent_ = true;
  queue(showing_, Event::Rewarded);
}

// The caller holds m_, which lets fail_now() end the ad inside its own locked section. The event
// is queued before showing_ is cleared, while the pointer still names the ad.
void HouseAdNetwork::end_showing_locked() {
  if (!showing_) return;
  queue(showing_, Event::Closed);
  showing_->state = State::Idle;
  showing_.reset();
  last_full_screen_end_ = now_;
}

void HouseAdNetwork::end_showing() {
  std::lock_guard<std::mutex> lock(m_);
  end_showing_locked();
}

void HouseAdNetwork::fail_now() {
  std::lock_guard<std::mutex> lock(m_);
  bool any = false;
  for (auto& w : entries_)
    if (auto e = w.lock(); e && e->state == State::Loading) {
      e->state = State::Idle;
      queue(e, Event::Failed);
      any = true;
    }
  // A failed load leaves the ad on screen alone. Otherwise that ad gets failed, then closed, and
  // the frequency cap starts.
  if (any || !showing_) return;
  // The ad showing breaks off: it goes, with no reward.
  queue(showing_, Event::Failed);
  reward_sent_ = true;
  end_showing_locked();
}

bool HouseAdNetwork::banner_loaded() const {
  std::lock_guard<std::mutex> lock(m_);
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (auto e = it->lock(); e && e->kind == AdKind::Banner && e->state == State::Loaded) return true;
  return false;
}

std::vector<HouseAdNetwork::AdInfo> HouseAdNetwork::ads() const {
  std::lock_guard<std::mutex> lock(m_);
  std::vector<AdInfo> out;
  for (auto& w : entries_)
    if (auto e = w.lock()) out.push_back({e->kind, e->unit, state_name(e->state)});
  return out;
}

void HouseAdNetwork::advance(double now) {
  std::unique_lock<std::mutex> lock(m_);
  now_ = now;
  const uint64_t tick = ++tick_;
  if (!kOwnThread) {
    settle(lock);
    return;
  }
  // A tick with no load due and nothing waiting to go out settles nothing: the thread is not woken for it
  // (a round trip to it costs more than a quiet frame's game work). Every event still comes from it.
  if (raises_.empty() && !load_due()) {
    // Marking the tick done keeps the thread's wait condition false.
    done_ = tick;
    return;
  }
  wake_.notify_one();
  // Handlers run on the network's thread while the main thread is blocked here, so a handler must
  // not wait for the main thread, nor call advance() itself.
  settled_.wait(lock, [&] { return done_ >= tick; });
}

bool HouseAdNetwork::load_due() const {
  for (auto& w : entries_)
    if (auto e = w.lock(); e && due(*e)) return true;
  return false;
}

// The small margin absorbs rounding: a load at 0.1 with latency 0.2 is due at 0.30000000000000004,
// and a clock reading 0.3 still settles it. Needs m_ held.
bool HouseAdNetwork::due(const Entry& e) const {
  return e.state == State::Loading && e.due <= now_ + 1e-9;
}

// The network's thread: at every tick, settle the loads that are due, then raise what waits to go out.
void HouseAdNetwork::run() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    // The counters carry the request, so a notify sent while the thread was busy is not lost.
    wake_.wait(lock, [&] { return stop_ || done_ < tick_; });
    if (stop_) return;
    settle(lock);
    settled_.notify_all();
  }
}

// Enters and leaves with the lock held, but releases it around the handlers.
void HouseAdNetwork::settle(std::unique_lock<std::mutex>& lock) {
  const uint64_t tick = tick_;
  for (auto& w : entries_)
    if (auto e = w.lock(); e && due(*e)) {
      e->state = e->fill ? State::Loaded : State::Idle;
      queue(e, e->fill ? Event::Loaded : Event::Failed);
    }
  // Raised outside the lock: a handler may call back into the network.
  while (!raises_.empty()) {
    std::vector<Raise> out;
    // Handlers may queue more events while this batch is walked, so those go into the emptied
    // raises_ and are raised by the next pass, within the same tick.
    out.swap(raises_);
    lock.unlock();
    for (Raise& r : out) r.entry->event(r.event)->raise();
    out.clear();  // an object whose last holder was this event goes here, on this thread
    lock.lock();
  }
  // Set after the last handler returns, as this is what lets advance() go on.
  done_ = tick;
}

}  // namespace qe
