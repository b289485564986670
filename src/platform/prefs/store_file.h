#pragma once
// The store file on disk: creating a new one, or checking that an existing one is this game's store in a
// version it knows. A file is not written to before it has passed every check, so a damaged store or a
// newer version's store keeps its bytes.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs/pref_values.h"
#include "platform/prefs/sqlite_handles.h"

namespace qe {

// One table, `prefs (key TEXT PRIMARY KEY, value)`, the value an INTEGER or TEXT, its SQLite type telling
// which; PRAGMA user_version holds this number.
inline constexpr int kPrefsSchemaVersion = 1;

struct StoreFile {
  SqliteDb db;
  SqliteStatement write;  // INSERT OR REPLACE of one key: ?1 key, ?2 value
  PrefValues values;
  bool read_only = false;          // readable, but the system refuses writes
  std::vector<std::string> notes;  // rows that were skipped while loading, one line each
};

enum class StoreProblem {
  damaged,      // not a store, or a broken one: move it aside and start afresh
  newer,        // written by a newer version of the game: leave it alone
  unavailable,  // cannot be created or reached now (permissions on the folder, in use): leave it alone
};

struct StoreFailure : std::runtime_error {
  StoreFailure(StoreProblem problem, const std::string& reason)
      : std::runtime_error(reason), problem(problem) {}
  StoreProblem problem;
};

// Both throw StoreFailure. The folder must exist.
StoreFile create_store_file(const std::filesystem::path& path);
StoreFile open_store_file(const std::filesystem::path& path);

}  // namespace qe
