/*
 * Turns store links in a share text into the link of the game's page, and builds that link from
 * the page's address and a track seed.
 */
#include "platform/backend/web/web_links.h"

namespace qe {

std::string share_text_for_browser(const std::string& text, const std::string& web_host,
                                   const std::string& page_link) {
  std::string out;
  bool replaced = false;
  size_t at = 0;
  // An empty host would match at every position and the loop would never get past a space, so the
  // search is skipped.
  while (!web_host.empty()) {
    const size_t found = text.find(web_host, at);
    if (found == std::string::npos) break;
    // The link runs to the next space (links carry their spaces escaped).
    size_t end = found;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\t') ++end;
    out.append(text, at, found - at);
    out += page_link;
    replaced = true;
    at = end;
  }
  out.append(text, at, std::string::npos);
  // "Hi" gets a line break before the link; an empty text becomes the link alone.
  if (!replaced) out += (out.empty() || out.back() == '\n' ? "" : "\n") + page_link;
  return out;
}

std::string seeded_page_link(const std::string& page_address, uint32_t track_seed) {
  return page_address + "?seed=" + std::to_string(track_seed);
}

}  // namespace qe
