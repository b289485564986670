// The SQLite store keeps what was written when the game is killed, and a write that fails costs the game
// nothing this run and is saved by the next write of that key.
#include "platform/prefs/pref_store.h"
#include "prefs_test_support.h"

namespace qe {
namespace {

class Durability : public ::testing::Test {
 protected:
  std::filesystem::path path() const { return folder_.path() / "prefs.sqlite"; }
  test::TempFolder folder_;
  test::LogLines log_;
};

TEST_F(Durability, KilledWriterLosesNothing) {
  test::write_then_kill(path(), [](PrefStore& store) {
    for (int32_t score = 1; score <= 300; ++score) store.set_int("score", score);
    store.set_string("name", "Ada");
    store.set_int("Sound", 0);
    store.set_string("Sound", "off");
  });
  // Still in the -wal: nothing had folded it into the file before the kill.
  ASSERT_TRUE(std::filesystem::exists(test::with_suffix(path(), "-wal")));

  auto store = open_sqlite_store(path(), log_.sink());
  EXPECT_EQ(store->get_int("score"), 300);
  EXPECT_EQ(store->get_string("name", ""), "Ada");
  EXPECT_EQ(store->get_string("Sound", ""), "off");
  EXPECT_EQ(store->all().size(), 3u);
  EXPECT_TRUE(log_.lines.empty()) << log_.joined();
}

TEST_F(Durability, FailedWriteKeepsTheValueAndIsSavedByTheNextWrite) {
  auto store = open_sqlite_store(path(), log_.sink());
  store->set_int("score", 1);

  // Another connection holds the write lock, as another copy of the game in the middle of a write would.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->set_int("score", 5);
  EXPECT_EQ(store->get_int("score"), 5);
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find("\"score\""), std::string::npos) << log_.lines[0];
  EXPECT_NE(log_.lines[0].find(path().string()), std::string::npos) << log_.lines[0];
  store->set_int("score", 5);  // still failing: not logged again
  EXPECT_EQ(log_.lines.size(), 1u) << log_.joined();

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->set_int("score", 5);  // the same value: saved now that it can be
  store.reset();

  store = open_sqlite_store(path(), log_.sink());
  EXPECT_EQ(store->get_int("score"), 5);
  EXPECT_EQ(log_.lines.size(), 1u) << log_.joined();
}

}  // namespace
}  // namespace qe
