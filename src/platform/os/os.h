#pragma once
// The operating system's small services: opening a link, sharing, quitting, the screen sleep setting and the
// clipboard. Backends provide the real ones; the base class records every request, so the headless game,
// tests and the scenario runner can see what a player's phone would have been asked to do.
//
// Links are handed over only when url::is_openable passes them (https:, market:, mailto:, escaped text);
// any other is refused, logged and recorded among the refused links. Nothing here goes through a shell.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qe {

struct ShareRequest {
  std::string subject, text, chooser_title;
};

class Os {
 public:
  virtual ~Os() = default;
  // The engine's "never sleep" value is -1; other values are seconds.
  virtual void set_screen_sleep_timeout(int seconds) { sleep_timeout_ = seconds; }
  int screen_sleep_timeout() const { return sleep_timeout_; }
  // Hands a link to the system to open (the store app, the browser, the mail program).
  void open_url(const std::string& url);
  // The system's share sheet with a subject, a text and the sheet's title.
  void share(const ShareRequest& r);
  virtual void set_clipboard(const std::string& text) { clipboard_ = text; }
  virtual std::string clipboard() const { return clipboard_; }
  virtual void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  const std::vector<std::string>& refused_urls() const { return refused_urls_; }
  const std::vector<ShareRequest>& shares() const { return shares_; }
  // Short texts for the player from the system's side ("the text is on your clipboard"); the game shows
  // them and takes them away.
  std::vector<std::string> take_notes();
  // Where refusals and failures are written (the world's log); stderr until set.
  void set_log(std::function<void(const std::string&)> log) { log_ = std::move(log); }
  // The seed of the track being played (the world sets it at each scene load): a browser's share carries
  // a link that replays it.
  void set_track_seed(uint32_t seed) { track_seed_ = seed; }
  uint32_t track_seed() const { return track_seed_; }
  // The store's web site, for systems that have no store app to open store-app links with.
  void set_store_web_host(std::string host) { store_web_host_ = std::move(host); }

 protected:
  // What the backend does with a link or a share that has been checked and recorded.
  virtual void system_open_url(const std::string& /*url*/) {}
  virtual void system_share(const ShareRequest& /*r*/) {}
  void note(std::string text) { notes_.push_back(std::move(text)); }
  void write_log(const std::string& line) const;
  const std::string& store_web_host() const { return store_web_host_; }

  int sleep_timeout_ = 0;
  bool quit_requested_ = false;
  std::vector<std::string> opened_urls_, refused_urls_;
  std::vector<ShareRequest> shares_;
  std::string clipboard_;

 private:
  std::vector<std::string> notes_;
  std::function<void(const std::string&)> log_;
  std::string store_web_host_;
  uint32_t track_seed_ = 0;
};

}  // namespace qe
