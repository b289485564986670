// A store that runs a step after every write (the browser copies the store's file to lasting storage).
#include "platform/prefs/pref_store.h"

namespace qe {

namespace {

class AfterWriteStore final : public PrefStore {
 public:
  AfterWriteStore(std::unique_ptr<PrefStore> store, std::function<void()> after)
      : store_(std::move(store)), after_(std::move(after)) {}
  int32_t get_int(std::string_view k, int32_t f) override { return store_->get_int(k, f); }
  void set_int(std::string_view k, int32_t v) override {
    store_->set_int(k, v);
    after_();
  }
  std::string get_string(std::string_view k, std::string_view f) override { return store_->get_string(k, f); }
  void set_string(std::string_view k, std::string_view v) override {
    store_->set_string(k, v);
    after_();
  }
  std::vector<Entry> all() override { return store_->all(); }

 private:
  std::unique_ptr<PrefStore> store_;
  std::function<void()> after_;
};

}  // namespace

std::unique_ptr<PrefStore> with_after_write(std::unique_ptr<PrefStore> store, std::function<void()> after) {
  if (!after) return store;
  after();  // opening may have written already (a new store, a damaged one set aside)
  return std::make_unique<AfterWriteStore>(std::move(store), std::move(after));
}

}  // namespace qe
