#pragma once
// The values of a store held in memory, with the type rules of pref_store.h. Every backend keeps one: reads
// never touch the disk, and a value whose save failed is still the one the game reads for the rest of the
// run.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace qe {

class PrefValues {
 public:
  int32_t get_int(std::string_view key, int32_t fallback) const;
  std::string get_string(std::string_view key, std::string_view fallback) const;
  // Both return false when the key already held exactly this value and type, so that a backend can skip
  // saving a value the settings screen writes again every frame.
  bool set_int(std::string_view key, int32_t value);
  bool set_string(std::string_view key, std::string_view value);
  std::vector<PrefStore::Entry> all() const;

 private:
  struct Value {
    bool is_int;
    int32_t int_value;
    std::string string_value;
  };
  // std::less<> finds a std::string_view key without building a std::string; std::string orders bytes as
  // unsigned, the same order SQLite's BINARY collation uses.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace qe
