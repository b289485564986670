#pragma once
// A store that lives for one run only: the test and headless default, and the fallback when the store file
// cannot be used.
#include <memory>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/pref_values.h"

namespace qe {

// Starts from `values`: a store file that can be read but not written is run this way.
std::unique_ptr<PrefStore> make_memory_store(PrefValues values);

}  // namespace qe
