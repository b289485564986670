// The game's settings file: nested keys, typed reads with fallbacks, command-line overrides, bad files.
#include <gtest/gtest.h>

#include "platform/core/settings.h"

namespace {

// Loads settings from JSON text, overrides single ones from key=value text, and reads them back by
// dotted key through typed getters. A read that finds nothing of the right type returns the
// caller's fallback and leaves a note in the log, while text that cannot be used as settings
// throws a SettingsError.
TEST(Settings, NestedKeysReadWithTheirTypesAndFallbacks) {
  qe::Settings s;
  std::vector<std::string> notes;
  s.set_log([&](const std::string& l) { notes.push_back(l); });
  s.load_text(R"({"ads": {"app_id": "x", "fill_rate": 0.5, "on": true}, "n": 3})", "t.json");
  EXPECT_EQ(s.text("ads.app_id"), "x");
  EXPECT_DOUBLE_EQ(s.number("ads.fill_rate", 1), 0.5);
  EXPECT_TRUE(s.flag("ads.on", false));
  EXPECT_EQ(s.integer("n", 0), 3);
  // Missing or of another type: the fallback, one note per key.
  EXPECT_EQ(s.text("ads.fill_rate", "fb"), "fb");
  EXPECT_EQ(s.integer("missing", 7), 7);
  EXPECT_EQ(s.integer("missing", 7), 7);
  // Three reads fell back, but two of them asked for the same key, so there are two notes.
  EXPECT_EQ(notes.size(), 2u);
}

TEST(Settings, OverridesFromTheCommandLine) {
  qe::Settings s;
  s.load_text(R"({"ads": {"fill_rate": 1, "app_id": "a"}})", "t.json");
  // The text after the equals sign becomes a number where it is one: 0 replaces the loaded 1, and
  // the read below returns 0, not its fallback of 1.
  EXPECT_TRUE(s.set_from_text("ads.fill_rate=0"));
  EXPECT_TRUE(s.set_from_text("ads.app_id=ca-app-pub-1~2"));
  EXPECT_TRUE(s.set_from_text("ads.label=nan"));  // not a finite number: kept as text
  // An empty key or a missing equals sign is refused through the return value, not by throwing.
  EXPECT_FALSE(s.set_from_text("=1"));
  EXPECT_FALSE(s.set_from_text("novalue"));
  EXPECT_DOUBLE_EQ(s.number("ads.fill_rate", 1), 0);
  EXPECT_EQ(s.text("ads.app_id"), "ca-app-pub-1~2");
  EXPECT_EQ(s.text("ads.label"), "nan");
}

TEST(Settings, BadFilesAreRefusedNamingTheFileAndKey) {
  // The second text of each pair must appear in the message. Arrays and nulls are refused as
  // values, and a nested one is named by its full dotted key.
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {"[1, 2]", "expected an object"},
      {R"({"ads": {"ids": [1]}})", "'ads.ids'"},
      {R"({"x": null})", "'x'"},
  };
  for (auto& [text, what] : cases) {
    qe::Settings s;
    try {
      s.load_text(text, "bad.json");
      ADD_FAILURE() << text << " was accepted";
    } catch (const qe::SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
    }
  }
}

}  // namespace
