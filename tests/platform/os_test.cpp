// Links handed to the system: which pass, how values are escaped, the desktop's mail draft and store pages,
// and what the OS services record.
#include <gtest/gtest.h>

#include "platform/os/os.h"
#include "platform/os/url.h"

namespace {

using namespace qe;

TEST(Links, OnlyEscapedStoreWebAndMailLinksPass) {
  const std::pair<const char*, bool> cases[] = {
      {"https://play.google.com/store/apps/details?id=com.quillane.game&hl=en", true},
      {"market://details?id=com.quillane.game", true},
      {"mailto:?subject=a%20b&body=c%0D%0Ad", true},
      {"http://play.google.com/", false},  // not https
      {"file:///etc/passwd", false},       // not a web, store or mail link
      {"javascript:alert(1)", false},
      {"https://", false},                        // a scheme and nothing else
      {"https://a.example/x y", false},           // a raw space
      {"https://a.example/\"; rm -rf ~", false},  // quotes and spaces a shell would read
      {"https://a.example/$(reboot)", true},      // harmless: no shell ever sees it, and ( ) $ are link text
      {"https://a.example/%zz", false},           // a broken escape
      {"https://a.example/%4", false},
      {"https://a.example/\nmarket://x", false},  // a line break
      {"HTTPS://a.example/", false},              // the scheme as the game writes it, lower case
  };
  for (auto [link, ok] : cases) EXPECT_EQ(url::is_openable(link), ok) << link;
}

TEST(Links, ValuesAreEscapedAndMailDraftsUseCrLf) {
  EXPECT_EQ(url::escape("com.quillane.game"), "com.quillane.game");
  EXPECT_EQ(url::escape("Quillane Games", true), "Quillane+Games");
  EXPECT_EQ(url::escape("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(url::mailto("Hi there", "one\ntwo\r\nthree"),
            "mailto:?subject=Hi%20there&body=one%0D%0Atwo%0D%0Athree");
  EXPECT_TRUE(url::is_openable(url::mailto("a & b?", "line\n\nlink https://x.example/?id=1&hl=en")));
  EXPECT_EQ(url::market_as_web("market://details?id=com.quillane.game", "https://play.google.com/"),
            "https://play.google.com/store/apps/details?id=com.quillane.game");
  EXPECT_EQ(url::market_as_web("https://x.example/", "https://play.google.com"), "https://x.example/");
}

TEST(Os, RecordsWhatItHandsOverAndRefusesTheRest) {
  Os os;
  std::vector<std::string> log;
  os.set_log([&](const std::string& l) { log.push_back(l); });
  os.open_url("market://details?id=com.quillane.game");
  os.open_url("file:///etc/passwd");
  os.share({"s", "t", "c"});
  ASSERT_EQ(os.opened_urls().size(), 1u);
  ASSERT_EQ(os.refused_urls().size(), 1u);
  EXPECT_EQ(os.refused_urls()[0], "file:///etc/passwd");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("file:///etc/passwd"), std::string::npos);
  ASSERT_EQ(os.shares().size(), 1u);
  EXPECT_EQ(os.shares()[0].chooser_title, "c");
  EXPECT_TRUE(os.take_notes().empty()) << "the headless system has nothing to tell the player";
}

}  // namespace
