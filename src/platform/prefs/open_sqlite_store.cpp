// Which store the game runs on, and what it tells the log about it.
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <utility>

#include "platform/prefs/memory_store.h"
#include "platform/prefs/move_aside.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/prefs/store_file.h"
#include "platform/prefs/store_lock.h"

#include <unistd.h>

namespace qe {
namespace {

namespace fs = std::filesystem;
using LogFn = std::function<void(const std::string&)>;

constexpr const char* kNotSaved = "; preferences will not be saved this run";

std::string joined(const std::vector<fs::path>& paths) {
  std::string text;
  for (const fs::path& path : paths) text += (text.empty() ? "" : ", ") + path.string();
  return text;
}

std::unique_ptr<PrefStore> run_on_memory(const LogFn& log, const std::string& line) {
  log(line + kNotSaved);
  return make_memory_store();
}

std::unique_ptr<PrefStore> create_store(const fs::path& path, const LogFn& log) {
  try {
    return make_sqlite_store(create_store_file(path), path, log);
  } catch (const StoreFailure& failure) {
    return run_on_memory(log, "prefs: cannot create " + path.string() + ": " + failure.what());
  }
}

std::unique_ptr<PrefStore> replace_damaged(const fs::path& path, const std::string& reason,
                                           const LogFn& log) {
  std::string what = "prefs: " + path.string() + " is not a usable preference store (" + reason + ")";
  std::vector<fs::path> moved;
  try {
    moved = move_aside(path);
  } catch (const fs::filesystem_error& e) {
    return run_on_memory(log, what + " and could not be moved aside (" + e.what() + "); nothing was deleted");
  }
  log(what + "; moved it to " + joined(moved) + " and started with empty preferences");
  return create_store(path, log);
}

std::unique_ptr<PrefStore> open_existing(const fs::path& path, const LogFn& log) {
  try {
    StoreFile file = open_store_file(path);
    for (const std::string& note : file.notes) log("prefs: " + path.string() + ": " + note);
    if (!file.read_only) return make_sqlite_store(std::move(file), path, log);
    log("prefs: " + path.string() + " is read-only: the game uses its values" + kNotSaved);
    return make_memory_store(std::move(file.values));
  } catch (const StoreFailure& failure) {
    switch (failure.problem) {
      case StoreProblem::damaged:
        return replace_damaged(path, failure.what(), log);
      case StoreProblem::newer:
        return run_on_memory(log, "prefs: left " + path.string() + " untouched: " + failure.what());
      case StoreProblem::unavailable:
        break;
    }
    return run_on_memory(log, "prefs: cannot use " + path.string() + ": " + failure.what());
  }
}

std::unique_ptr<PrefStore> open_or_create(const fs::path& path, const LogFn& log) {
  std::error_code ec;
  fs::path folder = path.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
  if (ec) {
    return run_on_memory(log, "prefs: cannot create the folder " + folder.string() + ": " + ec.message());
  }
  // The store writes its -wal and -shm beside the file. SQLite's own message would name the last of the ways
  // it tried to open them, not the folder.
  const fs::path in = folder.empty() ? fs::path(".") : folder;
  if (::access(in.c_str(), W_OK | X_OK) != 0) {
    return run_on_memory(log, "prefs: cannot use " + path.string() + ": the folder " + in.string() +
                                  " is not writable (" + std::strerror(errno) + ")");
  }
  const fs::file_status status = fs::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory)
    return run_on_memory(log, "prefs: cannot reach " + path.string() + ": " + ec.message());
  const bool exists = fs::exists(status);
  // Only a regular file can be a store of ours (and only one of ours is ever set aside): a folder, a device
  // or a socket named as the store is left exactly as it is.
  if (exists && !fs::is_regular_file(status))
    return run_on_memory(log, "prefs: " + path.string() + " is not a regular file: it is left as it is");
  if (exists) return open_existing(path, log);
  // A -wal left without its store would be replayed into the new one.
  if (has_companion_files(path)) {
    log("prefs: " + path.string() + " is gone but files of it were left; moved them to " +
        joined(move_aside(path)) + " so that the new store does not replay them");
  }
  return create_store(path, log);
}

}  // namespace

// The store with the lock that keeps a second copy of the game off it.
class LockedStore final : public ForwardingStore<std::unique_ptr<PrefStore>> {
 public:
  LockedStore(std::unique_ptr<PrefStore> store, StoreLock lock)
      : ForwardingStore(std::move(store)), lock_(std::move(lock)) {}
  ~LockedStore() override { target_.reset(); }  // the store closes before the lock goes

 private:
  StoreLock lock_;
};

std::unique_ptr<PrefStore> open_sqlite_store(const fs::path& path, LogFn log) {
  if (!log) log = [](const std::string&) {};
  StoreLock lock;
  {
    std::error_code ec;
    const fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    lock = StoreLock::take(path);  // throws StoreInUse
  }
  try {
    return std::make_unique<LockedStore>(open_or_create(path, log), std::move(lock));
  } catch (const std::exception& e) {
    return std::make_unique<LockedStore>(
        run_on_memory(log, "prefs: cannot use " + path.string() + ": " + e.what()), std::move(lock));
  }
}

}  // namespace qe
