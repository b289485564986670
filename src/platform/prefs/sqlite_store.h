#pragma once
// The store over a file that has passed its checks: reads come from memory, every write that changes a
// value is committed at once with one prepared statement.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/store_file.h"

namespace qe {

std::unique_ptr<PrefStore> make_sqlite_store(StoreFile file, std::filesystem::path path,
                                             std::function<void(const std::string&)> log);

}  // namespace qe
