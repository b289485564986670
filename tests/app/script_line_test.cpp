// A scenario line into words: quotes hold spaces, `#` outside quotes is a comment, a value may be the rest.
#include <gtest/gtest.h>

#include "app/script_line.h"

namespace quillane {
namespace {

TEST(ScriptLine, QuotesHoldAPathWithSpaces) {
  ScriptLine l;
  std::string error;
  ASSERT_TRUE(split_script_line("  inspect \"Main Camera/Child\"  # the camera\r", l, error)) << error;
  EXPECT_EQ(l.words, (std::vector<std::string>{"inspect", "Main Camera/Child"}));
  EXPECT_EQ(l.text, "  inspect \"Main Camera/Child\"");

  ASSERT_TRUE(split_script_line("pref str Tag \"#1 here\" ", l, error));
  EXPECT_EQ(l.words, (std::vector<std::string>{"pref", "str", "Tag", "#1 here"}));
  ASSERT_TRUE(split_script_line("call \"\" A#B", l, error));
  EXPECT_EQ(l.words, (std::vector<std::string>{"call", "", "A"}));

  EXPECT_FALSE(split_script_line("press \"Main Camera", l, error));
  EXPECT_EQ(error, "a quote is not closed");
}

TEST(ScriptLine, TheRestOfTheLineIsNeverSearchedInsideTheCommandWord) {
  ScriptLine l;
  std::string error;
  // The value "d" is also a letter of "dump"; the label must still be "d".
  ASSERT_TRUE(split_script_line("dump d", l, error));
  EXPECT_EQ(l.rest(1), "d");
  ASSERT_TRUE(split_script_line("pref str r  two  words  # not this", l, error));
  EXPECT_EQ(l.rest(3), "two  words");
  ASSERT_TRUE(split_script_line("pref str r \"  padded \"", l, error));
  EXPECT_EQ(l.rest(3), "  padded ");
  EXPECT_EQ(l.rest(4), "");
}

}  // namespace
}  // namespace quillane
