#pragma once
// The preference store's part of the state dump: every key with its value.
#include <nlohmann/json.hpp>

#include "platform/prefs/pref_store.h"

namespace qe {

inline nlohmann::json dump_prefs(PrefStore& store) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& e : store.all())
    j[e.key] = e.is_int ? nlohmann::json(e.int_value) : nlohmann::json(e.string_value);
  return j;
}

}  // namespace qe
