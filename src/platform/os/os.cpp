/*
 * Each request is recorded before its backend hook runs, so the lists fill even where the hook
 * does nothing; a refused link never reaches the hook.
 */
#include "platform/os/os.h"

#include <cstdio>
#include <utility>

#include "platform/os/url.h"

namespace qe {

void Os::open_url(const std::string& url) {
  if (!url::is_openable(url)) {
    refused_urls_.push_back(url);
    write_log("os: not a link the game may open: " + url);
    return;
  }
  opened_urls_.push_back(url);
  system_open_url(url);
}

void Os::share(const ShareRequest& r) {
  shares_.push_back(r);
  system_share(r);
}

std::vector<std::string> Os::take_notes() {
  // Leaves an empty list behind, so each note is handed over once.
  return std::exchange(notes_, {});
}

void Os::write_log(const std::string& line) const {
  if (log_)
    log_(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace qe
