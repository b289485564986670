// The command line: every option of the table parses, bad values are named, --help and --version print.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/options.h"

namespace quillane {
namespace {

// Runs the parser on a command line made from args, with a program name put in front because
// argv[0] is not an option.
CommandLine parse(std::vector<std::string> args) {
  args.insert(args.begin(), "quillane");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not grow or change after this loop.
  // No null closes the list: the count passed below is its end.
  for (std::string& a : args) argv.push_back(a.data());
  return parse_command_line(int(argv.size()), argv.data());
}

TEST(Options, EveryOptionReachesTheGame) {
  CommandLine c = parse({"--headless",
                         "--size",
                         "800x600",
                         "--script",
                         "s.txt",
                         "--runs",
                         "2",
                         "--seconds",
                         "1.5",
                         "--frames",
                         "9",
                         "--render",
                         "--prefs",
                         "p.sqlite",
                         "--seed",
                         "77",
                         "--scene",
                         "3",
                         "--data",
                         "d",
                         "--check-scenes",
                         "--set",
                         "ads.fill_rate=0",
                         "--set",
                         "a.b=x=y",
                         "--verbose",
                         "--fullscreen",
                         "--autoplay",
                         "--screenshot",
                         "o.png",
                         "--can-open-window"});
  // The parser's own message is printed on failure, and the assertion stops the test before
  // options that were never filled in are compared.
  ASSERT_EQ(c.outcome, CommandLine::Outcome::run) << c.text;
  const AppOptions& o = c.options;
  EXPECT_TRUE(o.headless && o.render && o.check_scenes && o.verbose && o.fullscreen && o.autoplay &&
              o.can_open_window);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.screenshot, "o.png");
  EXPECT_EQ(o.prefs_path, "p.sqlite");
  EXPECT_EQ(o.data_dir, "d");
  EXPECT_EQ(o.runs, 2);
  EXPECT_DOUBLE_EQ(o.seconds, 1.5);
  EXPECT_EQ(o.frames, 9);
  EXPECT_EQ(o.seed, 77u);
  EXPECT_EQ(o.first_scene, 3);
  // --set may be repeated and its values keep their order. Each is stored whole, so the second
  // equals sign in a.b=x=y survives.
  EXPECT_EQ(o.settings, (std::vector<std::string>{"ads.fill_rate=0", "a.b=x=y"}));
}

// --demo alone sets 3 runs, but a --runs after it wins: the demo gives a default, not a fixed
// count.
TEST(Options, TheDemoIsHeadlessAndBounded) {
  const AppOptions o = parse({"--demo"}).options;
  EXPECT_TRUE(o.headless && o.autoplay);
  EXPECT_EQ(o.runs, 3);
  EXPECT_EQ(parse({"--demo", "--runs", "5"}).options.runs, 5);
}

TEST(Options, ABadCommandLineSaysWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The list type is spelled out because nested braces give the loop nothing to deduce it from.
  // Several rows look almost right: 10x10 has the proper form but is refused, 99999999999 does not
  // fit a 32-bit int, and nan and inf are values that the standard number parsers accept.
  for (const Case& c : std::initializer_list<Case>{
           {{"--fly"}, "unknown option --fly (try --help)"},
           {{"--size"}, "--size needs WxH"},
           {{"--size", "10x10"}, "--size: expected WIDTHxHEIGHT, got 10x10"},
           {{"--size", "800x600px"}, "--size: expected WIDTHxHEIGHT, got 800x600px"},
           {{"--runs", "-1"}, "--runs: expected a whole number, got -1"},
           {{"--scene", "99999999999"}, "--scene: expected a whole number, got 99999999999"},
           {{"--seconds", "nan"}, "--seconds: expected a number of seconds, got nan"},
           {{"--seconds", "inf"}, "--seconds: expected a number of seconds, got inf"},
           {{"--set", "=1"}, "--set: expected KEY=VALUE, got =1"},
           {{"--script", "s.txt"}, "--script runs only with --headless"},
       }) {
    CommandLine line = parse(c.args);
    EXPECT_EQ(line.outcome, CommandLine::Outcome::bad) << c.args[0];
    // The full text is compared, so a changed wording in the parser must be changed here as well.
    EXPECT_EQ(line.text, c.message);
  }
}

TEST(Options, HelpListsEveryOptionOnOneLineAndVersionNamesTheBuild) {
  for (const char* flag : {"--help", "-h"}) {
    CommandLine c = parse({"--headless", flag, "--fly"});  // what follows --help is not looked at
    ASSERT_EQ(c.outcome, CommandLine::Outcome::print);
    EXPECT_EQ(c.text, usage_text());
  }
  const std::string help = usage_text();
  for (const AppOption& o : app_options()) {
    // Builds the start of the option's help line: two spaces, the name, and the argument if it
    // takes one. The space added in the search keeps an option from matching a longer one that
    // begins with the same letters.
    const std::string form = std::string("  ") + o.name + (o.arg ? std::string(" ") + o.arg : "");
    const size_t at = help.find(form + " ");
    ASSERT_NE(at, std::string::npos) << o.name;
    // Cuts out this one line, so help text that wrapped onto the next would not be found.
    const std::string line = help.substr(at, help.find('\n', at) - at);
    EXPECT_NE(line.find(o.help), std::string::npos) << line;
  }
  CommandLine v = parse({"--version"});
  EXPECT_EQ(v.outcome, CommandLine::Outcome::print);
  // The version macro is joined to the text at compile time, so it must be a string literal. The
  // printed name is lower case, the window title capitalised.
  EXPECT_EQ(v.text, "quillane " QUILLANE_VERSION);
  EXPECT_EQ(window_title(), "Quillane " QUILLANE_VERSION);
}

}  // namespace
}  // namespace quillane
