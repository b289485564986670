/*
 * Builds links and checks them using byte tests alone, with no full parsing. The builders escape
 * the values they insert, while the check accepts a finished link by its prefix and characters.
 */
#include "platform/os/url.h"

#include <array>
#include <cctype>

namespace qe::url {

namespace {

bool unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool hex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The characters a link may carry as they are: unreserved ones and the delimiters of a link's parts.
bool link_char(unsigned char c) {
  constexpr std::string_view kDelims = ":/?#[]@!$&'()*+,;=";
  return unreserved(c) || kDelims.find(char(c)) != std::string_view::npos;
}

constexpr std::array<std::string_view, 3> kSchemes = {"https://", "market://", "mailto:"};
constexpr std::string_view kMarket = "market://";

}  // namespace

std::string escape(std::string_view text, bool plus_for_space) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so bytes above 127 give table indexes of 0 to 15: byte 0xE9 splits into 14 and 9
    // and becomes %E9.
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out += ch;
    } else if (c == ' ' && plus_for_space) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool is_openable(std::string_view link) {
  bool scheme = false;
  for (std::string_view s : kSchemes)
    if (link.size() > s.size() && link.substr(0, s.size()) == s) scheme = true;
  if (!scheme) return false;
  for (size_t i = 0; i < link.size(); ++i) {
    const char c = link[i];
    if (c == '%') {
      // Both digits must lie inside the link: "%4" at the very end is refused before anything past
      // it is read.
      if (i + 2 >= link.size() || !hex(link[i + 1]) || !hex(link[i + 2])) return false;
      i += 2;
    } else if (!link_char(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

std::string mailto(std::string_view subject, std::string_view body) {
  std::string crlf;
  for (size_t i = 0; i < body.size(); ++i) {
    // Adds CR only where it is missing, so "a\nb" and "a\r\nb" both end up as a%0D%0Ab.
    if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) crlf += '\r';
    crlf += body[i];
  }
  return "mailto:?subject=" + escape(subject) + "&body=" + escape(crlf);
}

std::string market_as_web(std::string_view link, std::string_view web_host) {
  if (link.substr(0, kMarket.size()) != kMarket) return std::string(link);
  std::string host(web_host);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/store/apps/" + std::string(link.substr(kMarket.size()));
}

}  // namespace qe::url
