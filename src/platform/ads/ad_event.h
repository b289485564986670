#pragma once
// One event of an ad object (loaded, opening, closed, rewarded, failed). A network raises it on its own
// thread, as a phone's ad SDK does, so subscribing, unsubscribing and raising may happen on different
// threads. Handlers run on the raising thread: a handler that touches the game hands its work to the main
// thread (World::post_to_main_thread).
#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace qe {

class AdEvent {
 public:
  using Handler = std::function<void()>;
  using Token = unsigned;

  // Every call adds one more subscription, as the SDKs' events do; the token removes exactly that one.
  Token subscribe(Handler h) {
    std::lock_guard<std::mutex> lock(m_);
    handlers_.push_back({++last_, std::move(h)});
    return last_;
  }
  // False when the token names no subscription (already removed, or never made).
  bool unsubscribe(Token t) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [t](const Entry& e) { return e.token == t; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
  }
  size_t subscriptions() const {
    std::lock_guard<std::mutex> lock(m_);
    return handlers_.size();
  }
  // Runs every handler subscribed now, outside the lock (a handler may subscribe or unsubscribe).
  void raise() const {
    std::vector<Entry> copy;
    {
      std::lock_guard<std::mutex> lock(m_);
      copy = handlers_;
    }
    for (const Entry& e : copy) e.handler();
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  mutable std::mutex m_;
  std::vector<Entry> handlers_;
  Token last_ = 0;
};

}  // namespace qe
