#pragma once
// UTF-8 text as code points. Broken sequences become U+FFFD one byte at a time, so bad text still shows (as
// the replacement glyph) and never stops the decoder.
#include <cstdint>
#include <string_view>
#include <vector>

namespace qe {

// Decodes the code point starting at `pos` and moves `pos` past it.
uint32_t next_code_point(std::string_view s, size_t& pos);
std::vector<uint32_t> decode_utf8(std::string_view s);

}  // namespace qe
