#pragma once
// The OS services through SDL: links in the browser or the store handler, the clipboard, the screen saver.
// On a desktop a share opens a mail draft (a mailto: link) and puts the text on the clipboard as well, since
// not every desktop has a mail program; store-app links open the store's web page. Every request is also
// recorded by the base class, as in the headless program.
#include "platform/os/os.h"

namespace qe {

class SdlOs : public Os {
 public:
  void set_screen_sleep_timeout(int seconds) override;
  void set_clipboard(const std::string& text) override;
  std::string clipboard() const override;
  void quit() override;  // the window closes at the next poll

 protected:
  void system_open_url(const std::string& url) override;
  void system_share(const ShareRequest& r) override;

 private:
  void hand_over(const std::string& url);
};

}  // namespace qe
