#pragma once
// The links the browser build hands out, as plain text rules (no page needed, so the desktop tests check
// them).
#include <cstdint>
#include <string>

namespace qe {

// The share text as the browser sends it: each link to the store's site (on `web_host`) becomes `page_link`,
// and a text with no such link gets it on a line of its own.
std::string share_text_for_browser(const std::string& text, const std::string& web_host,
                                   const std::string& page_link);
// The page's address with the seed of the track: a friend who opens it plays the same obstacles.
std::string seeded_page_link(const std::string& page_address, uint32_t track_seed);

}  // namespace qe
