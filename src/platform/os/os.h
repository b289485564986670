#pragma once
// The operating system's small services: opening a link, quitting, the screen sleep setting, the clipboard
// and the share sheet. Backends provide the real ones; the base class records every request, so the headless
// game, tests and the scenario runner can see what a player's phone would have been asked to do.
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
  virtual void open_url(const std::string& url) { opened_urls_.push_back(url); }
  virtual void share(const ShareRequest& r) { shares_.push_back(r); }
  virtual void set_clipboard(const std::string& text) { clipboard_ = text; }
  virtual std::string clipboard() const { return clipboard_; }
  virtual void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  const std::vector<ShareRequest>& shares() const { return shares_; }

 protected:
  int sleep_timeout_ = 0;
  bool quit_requested_ = false;
  std::vector<std::string> opened_urls_;
  std::vector<ShareRequest> shares_;
  std::string clipboard_;
};

}  // namespace qe
