// A store file the game cannot use: the game starts anyway on an empty store, the log says what happened
// and where the old file went, and the old bytes are kept under a new name, never overwritten.
#include <functional>

#include "platform/prefs/pref_store.h"
#include "prefs_test_support.h"

namespace qe {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::with_suffix;
using test::write_bytes;

// Puts an unusable file, or something else in the way, where the store should be, opens the store
// there and checks what became of the old bytes, the log and the new store. Depending on the case,
// the old file is moved to a numbered name and a new store made, or it is left alone and the game
// runs on memory. Old bytes are read before the store is opened, because opening may move them.
// expect_fresh_store takes the store over and closes it, so it comes last in a test.
class DamagedStore : public ::testing::Test {
 protected:
  fs::path path() const { return folder_.path() / "prefs.sqlite"; }
  fs::path damaged(int n) const { return with_suffix(path(), ".damaged-" + std::to_string(n)); }
  // The log names the file and where it went.
  void expect_logged_move(int n) {
    // Guards the index below. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    ASSERT_FALSE(log_.lines.empty());
    const std::string& line = log_.lines[0];
    // The space after the path matters: the damaged name starts with the same path, so without it
    // the new name alone would satisfy this check.
    EXPECT_NE(line.find(path().string() + " "), std::string::npos) << line;
    EXPECT_NE(line.find(damaged(n).string()), std::string::npos) << line;
  }
  // The store runs empty, keeps what is written, and the file it made is a good one.
  void expect_fresh_store(std::unique_ptr<PrefStore> store) {
    EXPECT_TRUE(store->all().empty());
    store->set_int("score", 3);
    EXPECT_EQ(store->get_int("score"), 3);
    // Closing first means that the score read below comes from the file. A store running on memory
    // would pass the checks above but fail that one.
    store.reset();
    size_t lines = log_.lines.size();
    store = open_sqlite_store(path(), log_.sink());
    EXPECT_EQ(store->get_int("score"), 3);
    // Reopening a good file logs nothing, so the count must not have grown.
    EXPECT_EQ(log_.lines.size(), lines) << log_.joined();
  }

  test::TempFolder folder_;
  test::LogLines log_;
};

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

// 300 values of 200 characters give at least 60000 bytes of data, enough for half the file to be a
// real loss. The store closes on return, before a caller cuts or locks the file.
void make_real_store(const fs::path& path) {
  auto store = open_sqlite_store(path, nullptr);
  for (int i = 0; i < 300; ++i) store->set_string("key " + std::to_string(i), std::string(200, 'x'));
}

// These run from bytes that are no database at all to sound databases that are not this game's
// store. The last one carries version 1 but lacks the expected columns, so a matching version
// number alone must not be enough to accept a file.
const DamageCase kDamageCases[] = {
    {"Garbage", [](const fs::path& p) { write_bytes(p, std::string(3000, '\x5a') + "not a store"); }},
    {"GarbageAfterSqliteHeader",
     [](const fs::path& p) {
       // The length of 16 is given so that the zero byte ending SQLite's header is kept; a plain C
       // string would stop before it. With 4080 more bytes the file is 4096 long.
       write_bytes(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\xff'));
     }},
    {"TruncatedStore",
     [](const fs::path& p) {
       make_real_store(p);
       std::string bytes = read_bytes(p);
       // Makes sure that the cut removes a good part of the data. The half that is left still
       // begins with a valid header.
       ASSERT_GT(bytes.size(), 20000u);
       write_bytes(p, bytes.substr(0, bytes.size() / 2));
     }},
    {"OtherProgramsDatabase",
     [](const fs::path& p) {
       // The -wal file is kept so that the test also covers a companion that has to move with its
       // database.
       test::run_sql(p,
                     "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT, points INTEGER);"
                     "INSERT INTO scores VALUES ('Ada', 120);",
                     /*keep_wal=*/true);
     }},
    {"StoreVersionWithWrongTable",
     [](const fs::path& p) { test::run_sql(p, "CREATE TABLE prefs (name TEXT); PRAGMA user_version = 1;"); }},
};

class DamagedStoreCases : public DamagedStore, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreCases, MovedAsideAndGameStartsEmpty) {
  GetParam().make(path());
  const std::string bytes = read_bytes(path());
  const fs::path wal = with_suffix(path(), "-wal");
  // Noted before opening, since the new store may create a -wal of its own at this same path.
  const bool had_wal = fs::exists(wal);
  const std::string wal_bytes = had_wal ? read_bytes(wal) : "";

  auto store = open_sqlite_store(path(), log_.sink());

  expect_logged_move(1);
  EXPECT_EQ(read_bytes(damaged(1)), bytes);
  if (had_wal) {
    EXPECT_EQ(read_bytes(with_suffix(damaged(1), "-wal")), wal_bytes);
  }
  expect_fresh_store(std::move(store));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreCases, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamagedStore, UnreadableFileIsMovedAside) {
  // Permissions do not stop root, so the file would open normally and nothing would be moved.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  make_real_store(path());
  const std::string bytes = read_bytes(path());
  // Renaming needs write access to the folder, not to the file, so a file that nobody may read can
  // still be moved.
  fs::permissions(path(), fs::perms::none);

  auto store = open_sqlite_store(path(), log_.sink());

  expect_logged_move(1);
  // The moved file keeps its empty permissions and must be made readable before its bytes can be
  // compared.
  fs::permissions(damaged(1), fs::perms::owner_read);
  EXPECT_EQ(read_bytes(damaged(1)), bytes);
  expect_fresh_store(std::move(store));
}

// Earlier rescues stay where they are: a number is used only when the file and all its companions are free.
TEST_F(DamagedStore, NeverReusesANameAndTakesTheCompanionsAlong) {
  // Number 1 is taken by a file and number 2 only by a stray -shm, so 3 is the first number that
  // is wholly free.
  write_bytes(damaged(1), "first rescue");
  write_bytes(with_suffix(damaged(2), "-shm"), "stray");
  write_bytes(path(), std::string(5000, 'g'));
  write_bytes(with_suffix(path(), "-wal"), "old wal");
  write_bytes(with_suffix(path(), "-journal"), "old journal");

  auto store = open_sqlite_store(path(), log_.sink());

  expect_logged_move(3);
  EXPECT_EQ(read_bytes(damaged(1)), "first rescue");
  EXPECT_EQ(read_bytes(with_suffix(damaged(2), "-shm")), "stray");
  // Number 2 was skipped altogether, not filled in beside the stray companion.
  EXPECT_FALSE(fs::exists(damaged(2)));
  EXPECT_EQ(read_bytes(damaged(3)), std::string(5000, 'g'));
  EXPECT_EQ(read_bytes(with_suffix(damaged(3), "-wal")), "old wal");
  EXPECT_EQ(read_bytes(with_suffix(damaged(3), "-journal")), "old journal");
  expect_fresh_store(std::move(store));
}

// A player who deleted the store to start over, after a run that was killed, left its -wal behind: the new
// store must not pick up the old run's writes from it.
TEST_F(DamagedStore, LeftoverWalOfADeletedStoreIsMovedAside) {
  // The killed run never closes its store, so its write is still in the -wal when the main file is
  // removed.
  test::write_then_kill(path(), [](PrefStore& store) { store.set_int("score", 99); });
  const std::string wal_bytes = read_bytes(with_suffix(path(), "-wal"));
  ASSERT_FALSE(wal_bytes.empty());
  fs::remove(path());

  auto store = open_sqlite_store(path(), log_.sink());

  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find(with_suffix(damaged(1), "-wal").string()), std::string::npos) << log_.lines[0];
  EXPECT_EQ(read_bytes(with_suffix(damaged(1), "-wal")), wal_bytes);
  // The check for an empty store is what shows that the old score of 99 did not come back.
  expect_fresh_store(std::move(store));
}

TEST_F(DamagedStore, EmptyFileBecomesAStoreQuietly) {
  // SQLite treats a file of zero bytes as a new, empty database, so there is nothing to rescue or
  // report.
  write_bytes(path(), "");
  auto store = open_sqlite_store(path(), log_.sink());
  EXPECT_TRUE(log_.lines.empty()) << log_.joined();
  expect_fresh_store(std::move(store));
}

// Someone's save from a newer version of the game: not a byte of it changes, and the game runs on memory.
TEST_F(DamagedStore, NewerVersionsStoreIsLeftUntouched) {
  // Version 2 is what marks this store as newer. Its -wal is kept because merely opening and
  // closing a database can fold the -wal into the main file, which would change both.
  test::run_sql(path(),
                "PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY, value, kind INTEGER);"
                "INSERT INTO prefs VALUES ('score', 40, 1); PRAGMA user_version = 2;",
                /*keep_wal=*/true);
  const fs::path wal = with_suffix(path(), "-wal");
  const std::string bytes = read_bytes(path());
  const std::string wal_bytes = read_bytes(wal);

  auto store = open_sqlite_store(path(), log_.sink());
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find(path().string() + " "), std::string::npos) << log_.lines[0];
  EXPECT_NE(log_.lines[0].find("newer"), std::string::npos) << log_.lines[0];
  EXPECT_TRUE(store->all().empty());
  store->set_int("score", 7);
  EXPECT_EQ(store->get_int("score"), 7);
  // Closed before the comparison, so that anything written on closing would show up too.
  store.reset();

  EXPECT_EQ(read_bytes(path()), bytes);
  EXPECT_EQ(read_bytes(wal), wal_bytes);
  EXPECT_FALSE(fs::exists(damaged(1)));
}

TEST_F(DamagedStore, FolderThatCannotBeMadeFallsBackToMemory) {
  // A plain file holds the name the folder needs, so the folder cannot be created.
  const fs::path in_the_way = folder_.path() / "quillane";
  write_bytes(in_the_way, "a file where the folder should be");

  auto store = open_sqlite_store(in_the_way / "prefs.sqlite", log_.sink());
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find(in_the_way.string()), std::string::npos) << log_.lines[0];
  // Memory keeps values only while the store is open, so expect_fresh_store, which reopens the
  // file, does not fit here.
  store->set_int("score", 7);
  EXPECT_EQ(store->get_int("score"), 7);
  EXPECT_EQ(read_bytes(in_the_way), "a file where the folder should be");
}

TEST_F(DamagedStore, ReadOnlyFolderFallsBackToMemory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes in every folder";
  // Without write permission the folder can still be entered and listed, but no file can be
  // created in it.
  fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);

  auto store = open_sqlite_store(path(), log_.sink());
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find(path().string()), std::string::npos) << log_.lines[0];
  store->set_int("score", 7);
  EXPECT_EQ(store->get_int("score"), 7);
  EXPECT_FALSE(fs::exists(path()));
}

}  // namespace
}  // namespace qe
