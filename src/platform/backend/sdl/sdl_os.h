#pragma once
// The OS services through SDL: links in the browser, the clipboard, the screen saver. Every request is also
// recorded by the base class, as in the headless program.
#include "platform/os/os.h"

namespace qe {

class SdlOs : public Os {
 public:
  void set_screen_sleep_timeout(int seconds) override;
  void open_url(const std::string& url) override;
  void set_clipboard(const std::string& text) override;
  std::string clipboard() const override;
  void quit() override;  // the window closes at the next poll
};

}  // namespace qe
