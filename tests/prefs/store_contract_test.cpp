// What the game relies on from every backend: a write is read back at once, an absent key gives the
// fallback and creates nothing, a key holds one type, keys compare byte for byte. Each check on the SQLite
// backend is repeated after closing and opening the file again.
#include <algorithm>
#include <climits>
#include <memory>

#include "platform/prefs/pref_store.h"
#include "prefs_test_support.h"

namespace qe {
namespace {

using namespace std::string_literals;
using Entry = PrefStore::Entry;

struct Backend {
  const char* name;
  bool on_disk;
};
void PrintTo(const Backend& backend, std::ostream* out) {
  *out << backend.name;
}

class StoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { open(); }
  void TearDown() override {
    store_.reset();
    EXPECT_TRUE(log_.lines.empty()) << log_.joined();
  }
  void open() {
    store_.reset();
    store_ = GetParam().on_disk ? open_sqlite_store(folder_.path() / "prefs.sqlite", log_.sink())
                                : make_memory_store();
  }
  // Runs `check` on the store, then again on a fresh open of the file for the SQLite backend.
  template <typename Check>
  void now_and_reopened(Check check) {
    {
      SCOPED_TRACE("as written");
      check(*store_);
    }
    if (!GetParam().on_disk) return;
    open();
    SCOPED_TRACE("reopened");
    check(*store_);
  }

  test::TempFolder folder_;
  test::LogLines log_;
  std::unique_ptr<PrefStore> store_;
};

TEST_P(StoreContract, WriteIsReadBackAtOnce) {
  store_->set_int("score", 12);
  EXPECT_EQ(store_->get_int("score"), 12);
  store_->set_int("score", 13);
  EXPECT_EQ(store_->get_int("score"), 13);
  store_->set_int("low", INT32_MIN);
  store_->set_int("high", INT32_MAX);
  store_->set_string("name", "Ada");
  EXPECT_EQ(store_->get_string("name", ""), "Ada");
  store_->set_string("empty", std::string_view{});
  now_and_reopened([](PrefStore& s) {
    EXPECT_EQ(s.get_int("score", -1), 13);
    EXPECT_EQ(s.get_int("low", 0), INT32_MIN);
    EXPECT_EQ(s.get_int("high", 0), INT32_MAX);
    EXPECT_EQ(s.get_string("name", ""), "Ada");
    // Stored empty is not absent.
    EXPECT_EQ(s.get_string("empty", "fallback"), "");
  });
}

TEST_P(StoreContract, AbsentKeyGivesFallbackAndCreatesNothing) {
  EXPECT_EQ(store_->get_int("missing"), 0);
  EXPECT_EQ(store_->get_int("missing", 7), 7);
  EXPECT_EQ(store_->get_string("missing", "fallback"), "fallback");
  store_->set_int("present", 1);
  now_and_reopened([](PrefStore& s) {
    EXPECT_EQ(s.all(), (std::vector<Entry>{{"present", true, 1, ""}}));
    EXPECT_EQ(s.get_int("missing", 7), 7);
  });
}

TEST_P(StoreContract, KeyHoldsOneTypeAndTheLastWriteChoosesIt) {
  store_->set_int("Sound", 1);
  EXPECT_EQ(store_->get_string("Sound", "fallback"), "fallback");
  store_->set_string("Sound", "on");
  store_->set_string("Mode", "4");
  store_->set_int("Mode", 4);
  now_and_reopened([](PrefStore& s) {
    EXPECT_EQ(s.get_int("Sound", -1), -1);
    EXPECT_EQ(s.get_string("Sound", ""), "on");
    EXPECT_EQ(s.get_int("Mode", -1), 4);
    EXPECT_EQ(s.get_string("Mode", "fallback"), "fallback");
    EXPECT_EQ(s.all(), (std::vector<Entry>{{"Mode", true, 4, ""}, {"Sound", false, 0, "on"}}));
  });
}

// Keys that differ only in case, spacing, Unicode form or a NUL byte, and keys that look like SQL or LIKE
// patterns: each is its own key.
TEST_P(StoreContract, OddKeysAreKeptApartByteForByte) {
  const std::vector<std::string> keys = {"",
                                         "Sound",
                                         "sound",
                                         "SOUND",
                                         "Sound ",
                                         " Sound",
                                         std::string("So\0und", 6),
                                         "So",
                                         "caf\xC3\xA9",
                                         "cafe\xCC\x81",
                                         "ball \xF0\x9F\x8E\xBE",
                                         "it's",
                                         "\"quoted\"",
                                         "'); DROP TABLE prefs; --",
                                         "%",
                                         "_",
                                         "a\nb",
                                         std::string(5000, 'k')};
  for (size_t i = 0; i < keys.size(); ++i) store_->set_int(keys[i], static_cast<int32_t>(i));
  store_->set_string("%", "percent");  // replaces one, touches no other
  now_and_reopened([&keys](PrefStore& s) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == "%") continue;
      EXPECT_EQ(s.get_int(keys[i], -1), static_cast<int32_t>(i)) << "key #" << i;
    }
    EXPECT_EQ(s.get_string("%", ""), "percent");
    EXPECT_EQ(s.get_int("So\0undx"s, -1), -1);
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> listed;
    for (const Entry& e : s.all()) listed.push_back(e.key);
    EXPECT_EQ(listed, sorted);
  });
}

TEST_P(StoreContract, StringValuesKeepEveryByte) {
  const std::vector<std::string> values = {"",
                                           "0",
                                           " ",
                                           "NULL",
                                           "'); DELETE FROM prefs; --",
                                           "line\nbreak",
                                           std::string("nul\0inside", 10),
                                           "\xE2\x82\xAC 5",
                                           std::string(100000, 'v')};
  for (size_t i = 0; i < values.size(); ++i) store_->set_string("v" + std::to_string(i), values[i]);
  now_and_reopened([&values](PrefStore& s) {
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(s.get_string("v" + std::to_string(i), "fallback"), values[i]) << "value #" << i;
    }
    // "0" is text, not an int.
    EXPECT_EQ(s.get_int("v1", -1), -1);
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract,
                         ::testing::Values(Backend{"memory", false}, Backend{"sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qe
