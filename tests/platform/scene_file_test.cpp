// Bad scene data is refused when it loads, with the file, the object and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/world.h"

namespace {

// Writes small JSON scenes to a temporary folder, has a World load them, and checks that the
// broken ones are refused with a message that says where the fault lies. Needy is the component
// the scenes fill in, and each test registers it with its own rules on what is optional or
// bounded. The table of cases feeds one parameterised test, which loads at once and expects a
// thrown SceneError. The last test asks for its bad scene during play instead, so there the error
// is read from the World after a frame.
struct Needy : qe::Component {
  qe::ObjectRef target;
  float speed = 1;
  int count = 1;
  std::vector<qe::ObjectRef> many;
};

// A field value nested a few thousand arrays deep.
const char* deep_scene() {
  // Static because Case keeps only a pointer to the text, which must still be valid when the tests
  // run, long after the table was built. The 4000 opening brackets have 4000 closing ones, so the
  // JSON is well formed and only its depth is wrong.
  static const std::string text =
      R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Needy","speed":)" +
      std::string(4000, '[') + std::string(4000, ']') + "}]}]}";
  return text.c_str();
}

// Every entry of message_parts must occur in the error text, in no fixed order. The label in what
// also becomes the test's name.
struct Case {
  const char* what;
  const char* scene;
  std::vector<std::string> message_parts;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failure would print the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class SceneErrorTest : public ::testing::TestWithParam<Case> {};

TEST_P(SceneErrorTest, IsRefusedWithAClearMessage) {
  const Case& c = GetParam();
  qe::Registry reg;
  reg.add<Needy>("Needy", [](qe::TypeBuilder<Needy>& t) {
    // Not marked optional, which is what makes the "not set" and "empty" cases errors.
    t.field("target", &Needy::target);
    t.field("speed", &Needy::speed);
    t.field("many", &Needy::many).optional();
    t.field("count", &Needy::count).optional().range(0, 100);
  });
  qe::World w(reg);
  // The process id keeps test processes running side by side out of each other's folders. Cases in
  // one process run in turn and reuse the name.
  auto dir = std::filesystem::temp_directory_path() / ("qe-scene-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
  // before the World reads it.
  std::ofstream(dir / "bad.json") << c.scene;
  w.set_data_dir(dir.string());
  w.set_scene_catalogue({{0, "Bad", "bad.json"}});
  // Only a SceneError counts as a refusal; an exception of another type is not caught here and
  // fails the test.
  try {
    w.load_scene_now(0);
    FAIL() << c.what << ": was accepted";
  } catch (const qe::SceneError& e) {
    std::string msg = e.what();
    for (auto& part : c.message_parts) EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
  }
  std::filesystem::remove_all(dir);
}

// Cases about another field point target at Ball, the object itself, so that the reference
// resolves and cannot be the error reported. The numbers probe different limits: 1e400 does not
// fit a double, 1e39 fits a double but not a float, and 1e30 fits a float yet is refused as a
// position. 4294967295 is above the 32-bit maximum of 2147483647, while 1000 only breaks the 0 to
// 100 range set for count.
INSTANTIATE_TEST_SUITE_P(
    BadScenes, SceneErrorTest,
    ::testing::Values(
        Case{
            "broken JSON", R"({"name": "Bad", "objects": [ {"name": "X", })", {"bad.json", "not valid JSON"}},
        Case{"unknown component",
             R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Nope"}]}]})",
             {"bad.json", "Ball", "Nope"}},
        Case{
            "unknown field",
            R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Needy","target":"Ball","sped":3}]}]})",
            {"bad.json", "Ball", "sped"}},
        Case{
            "reference to nothing",
            R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Needy","target":"Nowhere/X"}]}]})",
            {"bad.json", "Ball", "target", "Nowhere/X"}},
        Case{"required reference not set",
             R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Needy"}]}]})",
             {"bad.json", "Ball", "target", "not set"}},
        Case{"required reference left empty",
             R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Needy","target":null}]}]})",
             {"bad.json", "Ball", "target", "empty"}},
        Case{
            "wrong value type",
            R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Needy","target":"Ball","speed":"fast"}]}]})",
            {"bad.json", "Ball", "speed"}},
        Case{"missing template file",
             R"({"name":"Bad","include":["nothing.json"],"objects":[]})",
             {"nothing.json", "cannot open"}},
        Case{"bad position",
             R"({"name":"Bad","objects":[{"name":"Ball","position":[1,2]}]})",
             {"bad.json", "Ball", "position"}},
        Case{"scene name not text", R"({"name": 7, "objects": []})", {"bad.json", "name"}},
        Case{"number beyond a double",
             R"({"name":"Bad","objects":[{"name":"Ball","position":[1e400,0,0]}]})",
             {"bad.json", "1e400"}},
        Case{"position out of range",
             R"({"name":"Bad","objects":[{"name":"Ball","position":[1e30,0,0]}]})",
             {"bad.json", "Ball", "position", "out of range"}},
        Case{
            "float field out of range",
            R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Needy","target":"Ball","speed":1e39}]}]})",
            {"bad.json", "Ball", "speed", "out of range"}},
        Case{
            "integer beyond 32 bits",
            R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Needy","target":"Ball","count":4294967295}]}]})",
            {"bad.json", "Ball", "count", "out of range"}},
        Case{
            "count beyond its field's bound",
            R"({"name":"Bad","objects":[{"name":"Ball","components":[{"type":"Needy","target":"Ball","count":1000}]}]})",
            {"bad.json", "Ball", "count", "out of range"}},
        Case{"nested too deep", deep_scene(), {"bad.json", "nested deeper"}},
        Case{
            "a reference to a name two roots carry",
            R"({"name":"Bad","objects":[{"name":"Ball"},{"name":"Ball"},{"name":"Cam","components":[{"type":"Needy","target":"Ball"}]}]})",
            {"bad.json", "Cam", "target", "ambiguous"}}),
    [](const ::testing::TestParamInfo<Case>& i) {
      // GoogleTest takes only letters, digits and underscores here, so "broken JSON" becomes
      // "broken_JSON". Labels must still differ after this change.
      std::string n = i.param.what;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A broken template is refused when the scene that includes it loads, not in the middle of a run when it is
// first copied; and a scene refused during a frame leaves the current scene in place.
TEST(SceneErrorTest, ABrokenTemplateIsRefusedWithItsSceneAndTheOldSceneStays) {
  qe::Registry reg;
  // Optional here, so the unknown key "colour" is the only fault. It sits on a child of the
  // template, and no object uses that template, so only a check of the whole template at load can
  // find it.
  reg.add<Needy>("Needy", [](qe::TypeBuilder<Needy>& t) { t.field("target", &Needy::target).optional(); });
  qe::World w(reg);
  auto dir = std::filesystem::temp_directory_path() / ("qe-tpl-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "good.json") << R"({"name":"Good","objects":[{"name":"Stay"}]})";
  std::ofstream(dir / "bad.json") << R"({"name":"Bad","include":["tpl.json"],"objects":[]})";
  std::ofstream(dir / "tpl.json")
      << R"({"templates":[{"name":"Wall","children":[{"name":"Deco","components":[{"type":"Needy","colour":1}]}]}]})";
  w.set_data_dir(dir.string());
  w.set_scene_catalogue({{0, "Good", "good.json"}, {1, "Bad", "bad.json"}});
  w.load_scene_now(0);
  // This only asks for the switch; the load is tried inside the next frame, where the failure ends
  // up in data_error instead of being thrown to the caller.
  w.load_scene(1);
  w.frame(1.0f / 60.0f);
  EXPECT_NE(w.data_error().find("tpl.json"), std::string::npos) << w.data_error();
  EXPECT_NE(w.data_error().find("colour"), std::string::npos) << w.data_error();
  EXPECT_EQ(w.active_scene_index(), 0);
  EXPECT_NE(w.find("Stay"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
