// The creatives file: what can be read is kept, what cannot is named, and an ad always has something to show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ads/house_creatives.h"

namespace qe {
namespace {

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. Writing a name again replaces the earlier text.
std::string write(const std::string& name, const std::string& text) {
  const std::filesystem::path p = std::filesystem::temp_directory_path() / name;
  std::ofstream(p) << text;
  return p.string();
}

TEST(HouseCreatives, BadFilesAndEntriesAreNamedAndLeaveAPlainCreative) {
  struct Case {
    const char* text;
    size_t full_screen, banners, problems;
  };
  // The numbers are expected full-screen ads, banners and problems. In the second row two
  // full-screen entries and a banners value that is no list come down to one of each and two
  // problems.
  for (Case c :
       {Case{R"({"full_screen": [{"title": "A", "color": [1, 0, 0, 1]}], "banners": [{"text": "B"}]})", 1, 1,
             0},
        Case{R"({"full_screen": [{"title": 5}, {"title": "ok"}], "banners": "no"})", 1, 1, 2},
        Case{R"({"full_screen": [{"color": [1, 2]}]})", 1, 1, 1}, Case{"not json", 1, 1, 1},
        Case{"[1, 2]", 1, 1, 1}}) {
    std::vector<std::string> problems;
    const HouseCreatives got = load_house_creatives(write("quillane_creatives.json", c.text), problems);
    EXPECT_EQ(got.full_screen.size(), c.full_screen) << c.text;
    EXPECT_EQ(got.banners.size(), c.banners) << c.text;
    EXPECT_EQ(problems.size(), c.problems) << c.text;
    for (const std::string& p : problems)
      EXPECT_NE(p.find("quillane_creatives.json"), std::string::npos) << p;
  }
  // A file that cannot be opened counts as one problem too, and the load still returns.
  std::vector<std::string> problems;
  load_house_creatives("/nonexistent/house_ads.json", problems);
  ASSERT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace qe
