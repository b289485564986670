// One libFuzzer program per reader: QUILLANE_FUZZ_TARGET names the entry of fuzz_entries.h it feeds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const quillane::fuzz::Entry entry = [] {
    for (const auto& t : quillane::fuzz::targets())
      if (std::strcmp(t.name, QUILLANE_FUZZ_TARGET) == 0) return t.run;
    __builtin_trap();
  }();
  entry(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
