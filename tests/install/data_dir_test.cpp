// The game finds its scenes wherever it is run from: a named folder, the package's layout beside the binary,
// the install prefix, or the source tree of a build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/data_dir.h"

namespace {

namespace fs = std::filesystem;
using quillane::DataPlaces;
using quillane::find_data_dir;

// A scratch tree: an installed game under root/usr, a configured prefix, a build and a source tree.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillane-data-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* d : {"usr/bin", "build/src/app", "build/stage/usr/bin", "moved"})
      fs::create_directories(root_ / d);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Puts scenes/game_settings.json into `dir`, making it a data folder.
  fs::path data(const std::string& dir) {
    fs::create_directories(root_ / dir / "scenes");
    std::ofstream(root_ / dir / "scenes" / "game_settings.json") << "{}";
    return root_ / dir;
  }
  DataPlaces places(const std::string& exe) {
    DataPlaces p;
    p.exe = root_ / exe;
    p.install_dir = root_ / "prefix/share/quillane";
    p.build_dir = root_ / "build";
    p.source_dir = root_ / "source";
    return p;
  }
  fs::path root_;
};

TEST_F(DataDirTest, FollowsTheOrderOfPlaces) {
  data("usr/share/quillane");
  data("prefix/share/quillane");
  data("source");
  std::string error;
  // The package's own layout beside the binary comes before the prefix and the source tree.
  EXPECT_EQ(find_data_dir(places("usr/bin/quillane"), error), root_ / "usr/share/quillane");
  // A binary moved away from its data falls back on the prefix.
  EXPECT_EQ(find_data_dir(places("moved/quillane"), error), root_ / "prefix/share/quillane");
  // A binary still in its build tree reads its own source tree, never an older install...
  EXPECT_EQ(find_data_dir(places("build/src/app/quillane"), error), root_ / "source");
  // ...unless it is an install laid out inside the build tree (the package's staging folder).
  data("build/stage/usr/share/quillane");
  EXPECT_EQ(find_data_dir(places("build/stage/usr/bin/quillane"), error),
            root_ / "build/stage/usr/share/quillane");
  // With no prefix install the source tree serves.
  fs::remove_all(root_ / "prefix");
  EXPECT_EQ(find_data_dir(places("moved/quillane"), error), root_ / "source");
}

TEST_F(DataDirTest, ANamedFolderWinsAndMustHoldTheScenes) {
  const fs::path mine = data("mine");
  const fs::path theirs = data("theirs");
  data("usr/share/quillane");
  DataPlaces p = places("usr/bin/quillane");
  std::string error;
  p.env = theirs.string();
  EXPECT_EQ(find_data_dir(p, error), theirs);
  p.option = mine.string();
  EXPECT_EQ(find_data_dir(p, error), mine);

  // A folder the player named that holds no scenes is an error, not a silent fall back on another.
  p.option = (root_ / "moved").string();
  EXPECT_FALSE(find_data_dir(p, error));
  EXPECT_NE(error.find("--data names " + p.option), std::string::npos) << error;
  p.option.clear();
  p.env = (root_ / "moved").string();
  EXPECT_FALSE(find_data_dir(p, error));
  EXPECT_NE(error.find("QUILLANE_DATA names " + p.env), std::string::npos) << error;
}

TEST_F(DataDirTest, NoDataAnywhereNamesEveryPlaceTried) {
  std::string error;
  EXPECT_FALSE(find_data_dir(places("usr/bin/quillane"), error));
  for (const char* place : {"usr/share/quillane", "prefix/share/quillane", "source"})
    EXPECT_NE(error.find((root_ / place).string()), std::string::npos) << error;
  EXPECT_NE(error.find("--data"), std::string::npos) << error;
}

}  // namespace
