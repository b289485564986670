// Bad scene data is refused when it loads, with the file, the object and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/world.h"

namespace {

struct Needy : qe::Component {
  qe::ObjectRef target;
  float speed = 1;
  std::vector<qe::ObjectRef> many;
};

struct Case {
  const char* what;
  const char* scene;
  std::vector<std::string> message_parts;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class SceneErrorTest : public ::testing::TestWithParam<Case> {};

TEST_P(SceneErrorTest, IsRefusedWithAClearMessage) {
  const Case& c = GetParam();
  qe::Registry reg;
  reg.add<Needy>("Needy", [](qe::TypeBuilder<Needy>& t) {
    t.field("target", &Needy::target);
    t.field("speed", &Needy::speed);
    t.field("many", &Needy::many).optional();
  });
  qe::World w(reg);
  auto dir = std::filesystem::temp_directory_path() / ("qe-scene-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "bad.json") << c.scene;
  w.set_data_dir(dir.string());
  w.set_scene_catalogue({{0, "Bad", "bad.json"}});
  try {
    w.load_scene_now(0);
    FAIL() << c.what << ": was accepted";
  } catch (const qe::SceneError& e) {
    std::string msg = e.what();
    for (auto& part : c.message_parts) EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
  }
  std::filesystem::remove_all(dir);
}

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
             {"bad.json", "Ball", "position"}}),
    [](const ::testing::TestParamInfo<Case>& i) {
      std::string n = i.param.what;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
