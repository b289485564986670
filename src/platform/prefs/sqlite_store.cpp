#include "platform/prefs/sqlite_store.h"

#include <set>
#include <utility>

namespace qe {
namespace {

class SqliteStore final : public PrefStore {
 public:
  SqliteStore(StoreFile file, std::filesystem::path path, std::function<void(const std::string&)> log)
      : file_(std::move(file)), path_(std::move(path)), log_(std::move(log)) {}

  int32_t get_int(std::string_view key, int32_t fallback) override {
    return file_.values.get_int(key, fallback);
  }
  std::string get_string(std::string_view key, std::string_view fallback) override {
    return file_.values.get_string(key, fallback);
  }
  std::vector<Entry> all() override { return file_.values.all(); }

  void set_int(std::string_view key, int32_t value) override {
    if (!file_.values.set_int(key, value) && !unsaved_.contains(key)) return;
    sqlite3_stmt* write = file_.write.get();
    sqlite_bind_text(write, 1, key);
    sqlite3_bind_int(write, 2, value);
    finish_write(key);
  }

  void set_string(std::string_view key, std::string_view value) override {
    if (!file_.values.set_string(key, value) && !unsaved_.contains(key)) return;
    sqlite3_stmt* write = file_.write.get();
    sqlite_bind_text(write, 1, key);
    sqlite_bind_text(write, 2, value);
    finish_write(key);
  }

 private:
  void finish_write(std::string_view key) {
    sqlite3_stmt* write = file_.write.get();
    int rc = sqlite3_step(write);
    sqlite3_reset(write);
    // The bound texts belong to the caller (SQLITE_STATIC); they must not outlive this call.
    sqlite3_clear_bindings(write);
    if (rc == SQLITE_DONE) {
      if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
      return;
    }
    // One line per key until it saves again, not one per frame for a key written every frame.
    if (unsaved_.emplace(key).second) {
      log_("prefs: could not save \"" + std::string(key) + "\" to " + path_.string() + ": " +
           sqlite_error(file_.db.get()) + "; the game keeps the new value until it closes");
    }
  }

  StoreFile file_;
  std::filesystem::path path_;
  std::function<void(const std::string&)> log_;
  // Keys whose last save failed: written again, even with the same value, they are saved again.
  std::set<std::string, std::less<>> unsaved_;
};

}  // namespace

std::unique_ptr<PrefStore> make_sqlite_store(StoreFile file, std::filesystem::path path,
                                             std::function<void(const std::string&)> log) {
  return std::make_unique<SqliteStore>(std::move(file), std::move(path), std::move(log));
}

}  // namespace qe
