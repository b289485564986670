/*
 * Decodes UTF-8 by taking the sequence length and first bits from the lead byte, then six bits
 * from each continuation byte. decode_utf8() loops over next_code_point(), which ends because
 * every path moves `pos` forward.
 */
#include "platform/ui/utf8.h"

namespace qe {

namespace {
constexpr uint32_t kReplacement = 0xFFFD;
bool is_continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}
}  // namespace

// `pos` must be below s.size(), as the lead byte is read unchecked.
uint32_t next_code_point(std::string_view s, size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  int extra;
  uint32_t cp;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + size_t(extra) >= s.size()) {  // cut short at the end
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + size_t(i)]);
    if (!is_continuation(b)) {
      ++pos;
      return kReplacement;
    }
    // For C3 A9, 0x03 shifted by six is 0xC0, and adding 0x29 gives U+00E9.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not text.
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += size_t(extra) + 1;
  return cp;
}

std::vector<uint32_t> decode_utf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) out.push_back(next_code_point(s, pos));
  return out;
}

}  // namespace qe
