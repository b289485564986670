#pragma once
// The OS services of the browser: links open in a new tab (store-app links as the store's web pages), the
// share goes to the page's share sheet (the clipboard where there is none) carrying the link to this page
// with the seed of the track just played, the screen wake lock, and quitting ends the game on the page.
// Every request is also recorded by the base class, as on the desktop.
#include <string>

#include "platform/os/os.h"

namespace qe {

class WebOs : public Os {
 public:
  void set_screen_sleep_timeout(int seconds) override;
  void set_clipboard(const std::string& text) override;
  // A page cannot close its tab: the game stops and the page says so (the backend's frames end).
  void quit() override { Os::quit(); }

 protected:
  void system_open_url(const std::string& url) override;
  void system_share(const ShareRequest& r) override;
};

}  // namespace qe
