// The scenario runner end to end: a script drives the real program and prints parseable JSON state.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/scenario.h"
#include "game_fixture.h"

namespace quillane::testing {
namespace {

class ScenarioTest : public GameTest {};

TEST_F(ScenarioTest, AScriptPlaysAndDumpsJsonLines) {
  boot();
  std::istringstream script(R"(# start, play, steer, dump
pref int Daimond 5
seconds 1.2
dump menu
press Canvas/StartPanal/Play
touch down 270 700
frames 1
touch move 40 0
frames 1
touch up
dt 0.02
seconds 1
inspect Ball
dump running
)");
  // The two dumps and the inspect print one JSON object a line, in script order, so entry 1 below
  // is the inspected ball and entry 2 the running dump.
  std::ostringstream out;
  std::string error;
  ASSERT_TRUE(run_script(*app, script, out, error)) << error;
  std::istringstream lines(out.str());
  std::vector<qe::Json> json;
  std::string line;
  while (std::getline(lines, line)) json.push_back(qe::Json::parse(line));
  ASSERT_EQ(json.size(), 3u);
  EXPECT_EQ(json[0]["label"], "menu");
  EXPECT_EQ(json[0]["prefs"]["Daimond"], 5);
  EXPECT_FALSE(json[0]["statics"]["UI_Manager"]["GameStarting"].get<bool>());
  EXPECT_EQ(json[1]["path"], "Ball");
  bool has_movement = false;
  for (auto& c : json[1]["components"])
    if (c["type"] == "MoveMent") has_movement = c["fields"].contains("speed");
  EXPECT_TRUE(has_movement);
  EXPECT_EQ(json[2]["label"], "running");
  EXPECT_TRUE(json[2]["statics"]["UI_Manager"]["GameStarting"].get<bool>());
  for (auto& o : json[2]["objects"])
    if (o["path"] == "Ball") {
      EXPECT_NEAR(o["position"][0].get<float>(), 3.6f, 0.05f) << "40 px of drag on a 540-wide screen";
      EXPECT_GT(o["position"][2].get<float>(), 15.0f) << "rolling forward";
    }
  bool logged_speed = false;
  for (auto& l : json[2]["log"]) logged_speed |= l.get<std::string>().rfind("speed", 0) == 0;
  EXPECT_TRUE(logged_speed);
}

TEST_F(ScenarioTest, ABadLineIsNamedAndStopsTheScript) {
  boot();
  struct Case {
    const char* script;
    const char* message;
  };
  // Lines are counted from 1, and the message has no line break at its end. The cases cover an
  // unknown command, an object that is not there, a bad argument, answered with the command's
  // usage, and an operation the component does not have.
  for (Case c : {Case{"frames 2\nfly away\n", "line 2: unknown command 'fly'"},
                 Case{"press Nowhere/Button\n", "line 1: no object at Nowhere/Button"},
                 Case{"frames many\n", "line 1: frames N"},
                 Case{"call Ball MoveMent Fly\n", "line 1: MoveMent has no operation Fly"}}) {
    std::istringstream script(c.script);
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(run_script(*app, script, out, error));
    EXPECT_EQ(error, c.message);
  }
}

// Runs `text` as a script; the JSON lines it printed, or the error.
struct Ran {
  bool ok;
  std::string error;
  std::vector<qe::Json> json;
};
Ran run(App& app, const std::string& text) {
  std::istringstream script(text);
  std::ostringstream out;
  Ran r;
  r.ok = run_script(app, script, out, r.error);
  std::istringstream lines(out.str());
  // What was printed is parsed even when the script failed, so the entries can be checked whatever
  // ok says.
  for (std::string line; std::getline(lines, line);) r.json.push_back(qe::Json::parse(line));
  return r;
}

TEST_F(ScenarioTest, QuotesNameAnObjectWithSpacesAndALabelIsTheRestOfTheLine) {
  boot();
  // The quotes are not part of the name or the stored value. The label runs to the end of the
  // line, but a # ends it and the space before the # is dropped, so it is exactly "d".
  Ran r = run(*app, "inspect \"Main Camera\"\npref str Name \"Ann Lee\"\ndump d # the label is d\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.json.size(), 2u);
  EXPECT_EQ(r.json[0]["path"], "Main Camera");
  EXPECT_EQ(r.json[1]["label"], "d");
  EXPECT_EQ(r.json[1]["prefs"]["Name"], "Ann Lee");
}

TEST_F(ScenarioTest, AScriptWithBadLinesRunsNothingAndNamesEveryOne) {
  boot();
  const uint64_t frame = w().clock().frame_count();
  Ran r = run(*app,
              "pref int Daimond 9\nfly\ndt nan\nplace Ball 1 inf 0\nframes 100001\npress \"Main Camera\n"
              "touch down 1\nback now\nframes 1\n");
  EXPECT_FALSE(r.ok);
  // All seven bad lines are reported in order, joined by line breaks with none after the last. A
  // nan or inf is refused like a word that is no number, and 100001 is one frame over the limit.
  EXPECT_EQ(r.error,
            "line 2: unknown command 'fly'\n"
            "line 3: dt SECONDS\n"
            "line 4: place PATH X Y Z\n"
            "line 5: frames N: at most 100000 frames a command\n"
            "line 6: a quote is not closed\n"
            "line 7: touch down X Y | touch move DX DY | touch up\n"
            "line 8: back");
  EXPECT_EQ(w().clock().frame_count(), frame);
  EXPECT_EQ(w().prefs().get_int("Daimond", 0), 0);
}

TEST_F(ScenarioTest, SecondsAreBoundedAndStopWhenGameTimeStandsStill) {
  boot();
  struct Case {
    const char* script;
    const char* error;
  };
  // One second at 0.000001 s a frame would take 1000000 frames, ten times the limit. At a frame
  // time of 0 the second would never pass, so both are refused.
  for (Case c :
       {Case{"dt 0.000001\nseconds 1\n",
             "line 2: 1.000000 seconds at a frame time of 0.000001 would run more than 100000 frames"},
        Case{"dt 0\nseconds 1\n", "line 2: seconds never pass with a frame time of 0 (see dt)"}}) {
    const uint64_t frame = w().clock().frame_count();
    Ran r = run(*app, c.script);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(w().clock().frame_count(), frame) << "refused before a frame ran";
  }
  // A hold also stops game time, but here the command ends without an error and without a frame,
  // where a frame time of 0 is refused. Waiting for the 5 s would loop forever.
  w().hold("pause", true);
  const uint64_t frame = w().clock().frame_count();
  Ran held = run(*app, "seconds 5\n");
  EXPECT_TRUE(held.ok) << held.error;
  EXPECT_EQ(w().clock().frame_count(), frame);
}

// A script from a pipe: the app reads it once, so the commands are still there when it runs.
TEST_F(ScenarioTest, AScriptFromAPipeRuns) {
  const std::filesystem::path fifo =
      std::filesystem::temp_directory_path() / ("quillane_script_" + std::to_string(::getpid()));
  // mkfifo fails when the path already exists, so a leftover is removed first. The process id in
  // the name keeps test processes running side by side apart.
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing blocks until someone opens it for reading, so the writer needs a
  // thread of its own. Its join comes after init, which is what reads the pipe.
  std::thread writer([&] { std::ofstream(fifo) << "frames 2\ndump piped\n"; });
  AppOptions o;
  o.headless = true;
  o.seed = 1;
  o.script = fifo.string();
  App piped(o);
  piped.set_scene_file(0, "tests/game/fixtures/home_plain.json");
  std::string error;
  const bool ready = piped.init(error, std::make_unique<SharedStore>(store));
  writer.join();
  // The thread is joined and the pipe removed before the assertion, since a failed ASSERT leaves
  // the function at once and destroying an unjoined thread ends the program. With the pipe gone,
  // run can work just from what init has read.
  std::filesystem::remove(fifo);
  ASSERT_TRUE(ready) << error;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(piped.run(), 0);
  const qe::Json dump = qe::Json::parse(::testing::internal::GetCapturedStdout());
  EXPECT_EQ(dump["label"], "piped");
  EXPECT_EQ(dump["frame"], 2);
}

}  // namespace
}  // namespace quillane::testing
