#include "platform/backend/web/web_os.h"

#include "platform/backend/web/web_links.h"
#include "platform/backend/web/web_page.h"
#include "platform/os/url.h"

namespace qe {

void WebOs::set_screen_sleep_timeout(int seconds) {
  Os::set_screen_sleep_timeout(seconds);
  page::keep_screen_on(seconds == -1);
}

void WebOs::system_open_url(const std::string& url) {
  // A browser has no store app: store-app links open the store's web page.
  const std::string link = url::market_as_web(url, store_web_host());
  if (!url::is_openable(link)) {
    write_log("os: not a link the game may open: " + link);
    return;
  }
  page::open_in_new_tab(link);
}

void WebOs::system_share(const ShareRequest& r) {
  // The friend who follows the link plays this visit's track in the browser.
  const std::string link = seeded_page_link(page::address(), track_seed());
  page::share(r.subject, share_text_for_browser(r.text, store_web_host(), link));
}

void WebOs::set_clipboard(const std::string& text) {
  Os::set_clipboard(text);
  page::copy_to_clipboard(text);
}

}  // namespace qe
