#pragma once
// The game's settings and progress ("score", "Sound", the wallet, the chosen ball): a small key-value store
// that keeps every write at once, with no save step.
//
// Type rules, the same on every backend:
// - a key holds one value, an int or a string; writing the other type replaces both value and type;
// - reading a key as the type it does not hold gives the caller's fallback, as an absent key does;
// - keys compare byte for byte (case, spaces, Unicode forms all count).
// Not thread-safe: the game uses its store from the main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qe {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual int32_t get_int(std::string_view key, int32_t fallback = 0) = 0;
  virtual void set_int(std::string_view key, int32_t value) = 0;
  virtual std::string get_string(std::string_view key, std::string_view fallback) = 0;
  virtual void set_string(std::string_view key, std::string_view value) = 0;
  // Every stored key with its value, sorted by key, for the state dump of the scenario runner.
  // int_value is 0 for a string and string_value empty for an int.
  struct Entry {
    std::string key;
    bool is_int;
    int32_t int_value;
    std::string string_value;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  virtual std::vector<Entry> all() = 0;
};

std::unique_ptr<PrefStore> make_memory_store();

// A store that hands every call to another one it holds (a unique_ptr, a shared_ptr): for a store with
// something kept beside it, such as its lock, or one store seen by several app starts in a test.
template <class Holder>
class ForwardingStore : public PrefStore {
 public:
  explicit ForwardingStore(Holder target) : target_(std::move(target)) {}
  int32_t get_int(std::string_view k, int32_t f) override { return target_->get_int(k, f); }
  void set_int(std::string_view k, int32_t v) override { target_->set_int(k, v); }
  std::string get_string(std::string_view k, std::string_view f) override {
    return target_->get_string(k, f);
  }
  void set_string(std::string_view k, std::string_view v) override { target_->set_string(k, v); }
  std::vector<Entry> all() override { return target_->all(); }

 protected:
  Holder target_;
};

// Opens (creating folders and file as needed) the SQLite store at `path`. `log` receives one line per notable
// event (a damaged file moved aside, a write that failed). Never returns null: on any failure it falls back
// to a store that still works for this run (an empty memory store) and says so through `log`. A damaged file
// is renamed to `path`.damaged-N (its -wal, -shm and -journal files alongside), never deleted; a store
// written by a newer version of the game is left untouched; a file that can be read but not written is run
// from memory with its values.
// Only one copy of the game opens a store at a time: while another holds it, this throws StoreInUse
// (store_lock.h). A path that names something other than a regular file (a folder, a device) is left as it
// is.
std::unique_ptr<PrefStore> open_sqlite_store(const std::filesystem::path& path,
                                             std::function<void(const std::string&)> log);

// `store` with `after` run after each of its writes, and once now (empty `after`: the store as it is).
std::unique_ptr<PrefStore> with_after_write(std::unique_ptr<PrefStore> store, std::function<void()> after);

// $XDG_DATA_HOME/quillane/prefs.sqlite, else ~/.local/share/quillane/prefs.sqlite (HOME unset:
// ./quillane-prefs.sqlite). An empty or relative XDG_DATA_HOME counts as unset.
std::filesystem::path default_prefs_path();

}  // namespace qe
