#pragma once
// Links the game hands to the system. The system is never given text it might read as anything but a link:
// only https:, market: and mailto: links pass, and every value put into one is escaped.
#include <string>
#include <string_view>

namespace qe::url {

// Percent-escapes every byte but letters, digits and - . _ ~ (a space becomes '+' with plus_for_space).
std::string escape(std::string_view text, bool plus_for_space = false);
// True for an https:, market: or mailto: link made only of the characters a link holds unescaped, with every
// '%' starting a two-digit escape.
bool is_openable(std::string_view link);
// A mail draft: mailto:?subject=...&body=..., line breaks as CR LF as mail wants them.
std::string mailto(std::string_view subject, std::string_view body);
// The store web page of a store-app link (market://details?id=X becomes WEB_HOST/store/apps/details?id=X),
// for a system with no store app. Any other link comes back as it was.
std::string market_as_web(std::string_view link, std::string_view web_host);

}  // namespace qe::url
