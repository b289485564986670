/*
 * Looks keys up in one sorted map whose entries carry a type flag: the getters check it before
 * using a value, the setters to tell a change from a repeat.
 */
#include "platform/prefs/pref_values.h"

namespace qe {

int32_t PrefValues::get_int(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.is_int ? it->second.int_value : fallback;
}

std::string PrefValues::get_string(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  // The conditional gives a view of the map's text or of the fallback; the std::string copies it,
  // so later writes cannot alter the result.
  return std::string(it != values_.end() && !it->second.is_int ? it->second.string_value : fallback);
}

bool PrefValues::set_int(std::string_view key, int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), Value{true, value, {}});
    return true;
  }
  // Type counts too: over a stored string "5", setting the int 5 replaces it and returns true.
  if (it->second.is_int && it->second.int_value == value) return false;
  it->second = Value{true, value, {}};
  return true;
}

bool PrefValues::set_string(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), Value{false, 0, std::string(value)});
    return true;
  }
  if (!it->second.is_int && it->second.string_value == value) return false;
  it->second = Value{false, 0, std::string(value)};
  return true;
}

std::vector<PrefStore::Entry> PrefValues::all() const {
  std::vector<PrefStore::Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, v] : values_) entries.push_back({key, v.is_int, v.int_value, v.string_value});
  return entries;
}

}  // namespace qe
