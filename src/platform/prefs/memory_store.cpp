/*
 * Keeps preferences in a PrefValues and nowhere else, so each read and write ends there and the
 * values go when the store is destroyed.
 */
#include "platform/prefs/memory_store.h"

#include <utility>

namespace qe {
namespace {

class MemoryStore final : public PrefStore {
 public:
  explicit MemoryStore(PrefValues values) : values_(std::move(values)) {}
  int32_t get_int(std::string_view key, int32_t fallback) override { return values_.get_int(key, fallback); }
  // The returned bool, which tells whether anything changed, is dropped: there is no file whose
  // save it could spare.
  void set_int(std::string_view key, int32_t value) override { values_.set_int(key, value); }
  std::string get_string(std::string_view key, std::string_view fallback) override {
    return values_.get_string(key, fallback);
  }
  void set_string(std::string_view key, std::string_view value) override { values_.set_string(key, value); }
  std::vector<Entry> all() override { return values_.all(); }

 private:
  PrefValues values_;
};

}  // namespace

std::unique_ptr<PrefStore> make_memory_store(PrefValues values) {
  return std::make_unique<MemoryStore>(std::move(values));
}

std::unique_ptr<PrefStore> make_memory_store() {
  return make_memory_store(PrefValues{});
}

}  // namespace qe
