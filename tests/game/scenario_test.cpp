// The scenario runner end to end: a script drives the real program and prints parseable JSON state.
#include <gtest/gtest.h>

#include <sstream>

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
      EXPECT_NEAR(o["position"][0].get<float>(), 1.8f, 0.05f) << "40 px of drag";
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

}  // namespace
}  // namespace quillane::testing
