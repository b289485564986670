// What the store never touches: a path that is not a regular file, and a store another copy of the game
// has open.
#include <sys/stat.h>

#include <filesystem>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/store_lock.h"
#include "prefs_test_support.h"

namespace qe {
namespace {

namespace fs = std::filesystem;

TEST(StoreOwnership, APathThatIsNoRegularFileIsLeftAsItIs) {
  test::TempFolder folder;
  struct Case {
    const char* what;
    fs::path path;
  };
  const fs::path dir = folder.path() / "a-folder";
  fs::create_directories(dir / "inside");
  // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
  const fs::path fifo = folder.path() / "a-pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const Case& c : {Case{"folder", dir}, Case{"pipe", fifo}, Case{"device", "/dev/null"}}) {
    test::LogLines log;
    // Taken before the open, so a path that was removed or replaced by a database file shows up as
    // a changed type.
    const auto before = fs::status(c.path).type();
    auto store = open_sqlite_store(c.path, log.sink());
    store->set_int("Daimond", 5);  // the game still runs, from memory
    EXPECT_EQ(store->get_int("Daimond", 0), 5) << c.what;
    EXPECT_EQ(fs::status(c.path).type(), before) << c.what;
    EXPECT_FALSE(fs::exists(c.path.string() + ".damaged-1")) << c.what << ": nothing is set aside";
    EXPECT_NE(log.joined().find("not a regular file"), std::string::npos) << c.what << ": " << log.joined();
  }
  EXPECT_TRUE(fs::exists(dir / "inside"));
}

// Both opens happen in one process, so the exclusion must hold there too, not just between
// processes. Refusal is an exception, unlike the fall back to memory in the test above.
TEST(StoreOwnership, ASecondCopyOfTheGameIsRefusedUntilTheFirstCloses) {
  test::TempFolder folder;
  const fs::path path = folder.path() / "prefs.sqlite";
  auto first = open_sqlite_store(path, nullptr);
  first->set_int("Daimond", 9);
  EXPECT_THROW(open_sqlite_store(path, nullptr), StoreInUse);
  EXPECT_EQ(first->get_int("Daimond", 0), 9);
  // Destroying the first store gives up its hold on the path; without this the next open would
  // throw as well.
  first.reset();
  auto second = open_sqlite_store(path, nullptr);
  EXPECT_EQ(second->get_int("Daimond", 0), 9);
}

}  // namespace
}  // namespace qe
