// The level data in scenes/track.json, read as data: what the sweeper needs of every template, and whether
// every row and pattern leaves the ball a way through (or a jump that clears it) at top speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>

#include "platform/scene/scene_data.h"

namespace {

using qe::Vec3;

constexpr float kBallRadius = 0.5f;
constexpr float kBallReach = 9.88f;  // steering clamps the ball's centre to -9.88 .. 9.88
constexpr float kTopSpeed = 110;
constexpr float kSteerRate = 30;  // units/s sideways: a 670 px/s drag at 0.045 units per pixel
constexpr float kSweeperHalfWidth = 22, kSweeperBottom = -12, kSweeperTop = 24;

struct Box {
  Vec3 lo, hi;
  std::string tag, object;
  bool trigger = false, root = false, slides = false;
  std::string collider;
};

const std::map<std::string, qe::ObjectDesc>& templates() {
  static const std::map<std::string, qe::ObjectDesc> all = [] {
    std::map<std::string, qe::ObjectDesc> m;
    for (auto& d : qe::parse_template_file(std::string(QUILLANE_SOURCE_DIR) + "/scenes/track.json"))
      m[d.name] = d;
    return m;
  }();
  return all;
}

const qe::ObjectDesc& tpl(const std::string& name) {
  auto it = templates().find(name);
  if (it == templates().end()) throw std::runtime_error("no template " + name);
  return it->second;
}

bool has(const qe::ObjectDesc& d, const std::string& type) {
  return std::any_of(d.components.begin(), d.components.end(), [&](auto& c) { return c.type == type; });
}

Vec3 vec(const qe::Json& j, Vec3 fallback) {
  return j.is_array() ? Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()) : fallback;
}

// The colliders of a template spawned at `at`, as world boxes (spheres as their bounding boxes). The
// templates rotate nothing that carries a box, so positions and scales compose by multiplication.
void collect(const qe::ObjectDesc& d, Vec3 pos, Vec3 scale, bool root, bool slides, std::vector<Box>& out) {
  slides = slides || has(d, "Cube_Movement") || has(d, "SmallCube_Movement");
  for (auto& c : d.components) {
    if (c.type != "BoxCollider" && c.type != "SphereCollider") continue;
    const Vec3 centre = pos + scale * vec(c.fields.value("center", qe::Json()), Vec3(0));
    Vec3 half;
    if (c.type == "BoxCollider") {
      half = scale * vec(c.fields.value("size", qe::Json()), Vec3(1)) * 0.5f;
    } else {
      half = Vec3(c.fields.value("radius", 0.5f) * std::max({scale.x, scale.y, scale.z}));
    }
    out.push_back({centre - half, centre + half, d.tag, d.name, c.fields.value("is_trigger", false), root,
                   slides, c.type});
  }
  for (auto& ch : d.children) collect(ch, pos + scale * ch.position, scale * ch.scale, false, slides, out);
}

std::vector<Box> colliders(const std::string& name, Vec3 at) {
  std::vector<Box> out;
  const qe::ObjectDesc& d = tpl(name);
  collect(d, at, d.scale, true, false, out);
  return out;
}

// Boxes a rolling ball hits: deadly, solid, and within the height of a ball on the road.
std::vector<Box> in_the_way(const std::vector<Box>& all) {
  std::vector<Box> out;
  for (const Box& b : all)
    if (b.tag == "Finish" && !b.trigger && b.lo.y < 2 * kBallRadius - 0.02f && b.hi.y > 0.02f)
      out.push_back(b);
  return out;
}

// Is there a way from far before the group to beyond it, steering at most kSteerRate sideways at top speed?
bool ground_path(const std::vector<Box>& boxes) {
  if (boxes.empty()) return true;
  float z0 = 1e9f, z1 = -1e9f;
  for (auto& b : boxes) z0 = std::min(z0, b.lo.z), z1 = std::max(z1, b.hi.z);
  // One grid cell sideways per step along the road: the steering limit exactly.
  constexpr float dx = 0.05f, dz = dx * kTopSpeed / kSteerRate;
  const int n = int(std::lround(2 * kBallReach / dx)) + 1;
  std::vector<char> ok(size_t(n), 1);
  std::vector<char> next(size_t(n), 0);
  const float margin = kBallRadius + 0.1f;
  for (float z = z0 - 1; z <= z1 + 1; z += dz) {
    for (int i = 0; i < n; ++i) {
      char v = 0;
      for (int k = std::max(0, i - 1); k <= std::min(n - 1, i + 1) && !v; ++k) v = ok[size_t(k)];
      const float x = -kBallReach + float(i) * dx;
      for (auto& b : boxes)
        if (v && z > b.lo.z - margin && z < b.hi.z + margin && x > b.lo.x - margin && x < b.hi.x + margin)
          v = 0;
      next[size_t(i)] = v;
    }
    ok.swap(next);
    if (std::none_of(ok.begin(), ok.end(), [](char c) { return c; })) return false;
  }
  return true;
}

// The ball's height `dz` units after it touches a jump pad at `speed`: +34 up at once, -70 a quarter second
// later, gravity throughout; never below the road.
float jump_height(float dz, float speed) {
  const float t = dz / speed;
  float y = 0.5f + 34 * t - 4.905f * t * t;
  if (t > 0.25f) y -= 70 * (t - 0.25f);
  return std::max(y, 0.5f);
}

// Sliders anywhere along their run: every slider sampled alone across its range, and a few hundred mixes.
std::vector<std::vector<Box>> slider_layouts(const std::vector<Box>& boxes) {
  std::vector<size_t> sliding;
  for (size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].slides) sliding.push_back(i);
  std::vector<std::vector<Box>> out;
  auto place = [&](std::vector<Box> layout, size_t i, float x) {
    const float half = (layout[i].hi.x - layout[i].lo.x) / 2;
    layout[i].lo.x = x - half;
    layout[i].hi.x = x + half;
    return layout;
  };
  if (sliding.empty()) return {boxes};
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> at(-7.1f, 7.1f);
  for (int mix = 0; mix < 300; ++mix) {
    std::vector<Box> layout = boxes;
    for (size_t i : sliding) layout = place(layout, i, at(gen));
    out.push_back(layout);
  }
  for (size_t i : sliding)
    for (float x = -7.1f; x <= 7.1f; x += 0.5f) out.push_back(place(boxes, i, x));
  return out;
}

struct Group {
  std::string name;
  Vec3 at;                   // where the game spawns it (z = 0)
  std::optional<float> pad;  // z of its jump pad, when it comes with one
  bool stored = false;       // a pattern the stored-copy pattern may copy
};

const std::vector<Group>& groups() {
  static const std::vector<Group> all = [] {
    std::vector<Group> g;
    for (int i = 0; i < 6; ++i) g.push_back({"Open_" + std::to_string(i), Vec3(0), {}});
    for (int c = 1; c <= 21; ++c) {
      char n[16];
      std::snprintf(n, sizeof n, "Row_%02d", c);
      std::optional<float> pad;
      if (c == 1) pad = -26.0f;
      if (c == 2) pad = -20.02f;
      if (c == 12) pad = -28.09f;
      g.push_back({n, Vec3(0), pad});
    }
    // Every pattern is stored but B, GG and G.
    const std::vector<Group> patterns = {
        {"Pattern_a", {0, 0, 0}, {}, true},          {"Pattern_b", {0, 2.910573f, 0}, {}, false},
        {"Pattern_c", {0, 2.082f, 0}, -25.0f, true}, {"Pattern_d", {0, 0.8f, 0}, -25.0f, true},
        {"Pattern_e", {-6.38f, 2.2f, 0}, {}, true},  {"Pattern_f", {-6.261937f, 6.70536f, 0}, {}, true},
        {"Pattern_g", {0, 0, 0}, {}, false},         {"Pattern_bb", {0, 1.2f, 0}, {}, true},
        {"Pattern_cc", {0, 0, 0}, {}, true},         {"Pattern_dd", {0, 1.72f, 0}, -21.71f, true},
        {"Pattern_ee", {4.43f, 2.43f, 0}, {}, true}, {"Pattern_ff", {-4.43f, 2.43f, 0}, {}, true},
        {"Pattern_gg", {0, 3, 0}, {}, false},        {"Pattern_hh", {0, 1.83f, 0}, {}, true},
        {"Pattern_ii", {0, 0, 0}, {}, true},         {"Pattern_jj", {0, 0, 0}, {}, true},
        {"Pattern_kk", {0, 0, 0}, {}, true},         {"Pattern_ll", {0, 1.22f, 0}, {}, true}};
    g.insert(g.end(), patterns.begin(), patterns.end());
    return g;
  }();
  return all;
}

void PrintTo(const Group& g, std::ostream* os) {
  *os << g.name;
}

class EveryGroup : public ::testing::TestWithParam<Group> {};

TEST_P(EveryGroup, LeavesAWayThroughAndItsJumpClearsIt) {
  const Group& g = GetParam();
  const std::vector<Box> boxes = in_the_way(colliders(g.name, g.at));
  ASSERT_FALSE(boxes.empty()) << g.name << " has nothing deadly in the ball's way";
  // Every group can be steered through, jump walls too (by their door): a pad may lie out of reach or under a
  // ball still in the air from an earlier one.
  for (const auto& layout : slider_layouts(boxes))
    ASSERT_TRUE(ground_path(layout)) << g.name << ": no way through";
  if (!g.pad) return;
  // From the pad's near edge (touched a little before or after), the arc clears every deadly part with room.
  const std::vector<Box> pad = colliders("Jumper", Vec3(0, 0, *g.pad));
  ASSERT_EQ(pad.size(), 1u);
  for (float speed : {100.0f, kTopSpeed})
    for (float start : {pad[0].lo.z - 0.3f, pad[0].lo.z + 1.0f})
      for (const Box& b : colliders(g.name, g.at)) {
        if (b.tag != "Finish") continue;
        for (float z = b.lo.z - kBallRadius; z <= b.hi.z + kBallRadius; z += 0.1f)
          EXPECT_GT(jump_height(z - start, speed) - kBallRadius, b.hi.y + 0.2f)
              << g.name << " at " << speed << " u/s: the ball meets " << b.object << " at z " << z;
      }
}

// The pattern that copies the stored one puts the copy at x 0 and y 2.5, with no pad: every pattern that can
// be stored still leaves a way through there.
TEST(StoredPatterns, LeaveAWayThroughWhenCopiedAtTheCopysPlace) {
  for (const Group& g : groups()) {
    if (!g.stored) continue;
    const std::vector<Box> boxes = in_the_way(colliders(g.name, Vec3(0, 2.5f, 0)));
    for (const auto& layout : slider_layouts(boxes))
      ASSERT_TRUE(ground_path(layout)) << g.name << " copied at (0, 2.5): no way through";
  }
}

TEST_P(EveryGroup, GivesTheSweeperOneRootColliderAndStaysInsideItsBox) {
  const Group& g = GetParam();
  // Stored patterns may be copied by AA at y 2.5: check that height too.
  for (float y : {g.at.y, 2.5f}) {
    const std::vector<Box> all = colliders(g.name, Vec3(g.at.x, y, 0));
    const auto roots = std::count_if(all.begin(), all.end(), [](const Box& b) { return b.root; });
    EXPECT_EQ(roots, 1) << g.name
                        << ": the root needs exactly one collider, so the sweeper removes the group once";
    for (const Box& b : all) {
      EXPECT_TRUE(b.lo.y > kSweeperBottom && b.hi.y < kSweeperTop && b.lo.x > -kSweeperHalfWidth &&
                  b.hi.x < kSweeperHalfWidth)
          << g.name << "/" << b.object << " lies outside the sweeper's box at y " << y;
      // Anything solid the ball could touch is deadly; the markers lie deep under the road.
      if (b.tag != "Finish" && !b.trigger) {
        EXPECT_LT(b.hi.y, -1.5f) << g.name << "/" << b.object;
      }
    }
  }
  if (g.name.rfind("Pattern_", 0) != 0) {
    EXPECT_EQ(tpl(g.name).tag, "BigCube") << g.name << " must lay the next row";
  }
}

INSTANTIATE_TEST_SUITE_P(Level, EveryGroup, ::testing::ValuesIn(groups()),
                         [](const ::testing::TestParamInfo<Group>& i) { return i.param.name; });

TEST(LevelPieces, TheRoadIsOnePiece310LongAnd20WideWithItsTopAtZero) {
  const std::vector<Box> road = colliders("Road", Vec3(0));
  ASSERT_EQ(road.size(), 1u) << "one collider: a piece leaves the sweeper once";
  EXPECT_EQ(road[0].tag, "Road");
  EXPECT_EQ(road[0].lo, Vec3(-10, -1, -155));
  EXPECT_EQ(road[0].hi, Vec3(10, 0, 155));
}

TEST(LevelPieces, WallBlocksStandClearOfTheBallAndCanBeSwept) {
  for (const char* side : {"WallRight_", "WallLeft_"})
    for (int i = 0; i < 5; ++i) {
      const std::string name = side + std::to_string(i);
      const float x = side[4] == 'R' ? 12.17283f : -12.17283f;
      const std::vector<Box> cs = colliders(name, Vec3(x, 1.14f, 0));
      ASSERT_EQ(cs.size(), 1u) << name;
      EXPECT_TRUE(cs[0].root && !cs[0].trigger) << name;
      EXPECT_GT(std::min(std::abs(cs[0].lo.x), std::abs(cs[0].hi.x)), kBallReach + kBallRadius + 0.4f)
          << name;
      EXPECT_LE(cs[0].hi.z - cs[0].lo.z, 4.0f) << name << ": a block is laid every 4 units";
      EXPECT_TRUE(has(tpl(name), "WallColor")) << name << " wears the drawn wall image";
    }
}

TEST(LevelPieces, PickupsAndPadsAreWhatTheBallExpects) {
  // The diamond: a trigger the ball can reach at both heights it is placed at, under a marker for the
  // sweeper.
  for (float y : {0.0f, 0.93f}) {
    const std::vector<Box> cs = colliders("Daimond", Vec3(0, y, 0));
    auto gem = std::find_if(cs.begin(), cs.end(), [](const Box& b) { return b.tag == "Daimond"; });
    ASSERT_NE(gem, cs.end());
    EXPECT_TRUE(gem->trigger) << "the ball must never bounce off a diamond";
    const float centre = (gem->lo.y + gem->hi.y) / 2, radius = (gem->hi.y - gem->lo.y) / 2;
    EXPECT_LT(std::abs(centre - kBallRadius), radius + kBallRadius - 0.3f) << "out of reach at y " << y;
  }
  // The jump pad: a thin solid plate the ball rolls onto.
  const std::vector<Box> pad = colliders("Jumper", Vec3(0, 0.03f, 0));
  ASSERT_EQ(pad.size(), 1u);
  EXPECT_EQ(pad[0].tag, "Jump");
  EXPECT_FALSE(pad[0].trigger);
  EXPECT_LT(pad[0].hi.y, 0.25f);
  // The small cubes are deadly and slide.
  for (const char* cube : {"SmallCube", "Pattern_bb"}) {
    const std::vector<Box> cs = colliders(cube, Vec3(0));
    ASSERT_EQ(cs.size(), 1u) << cube;
    EXPECT_TRUE(cs[0].tag == "Finish" && cs[0].slides) << cube;
  }
}

}  // namespace
