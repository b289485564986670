// The endless road, the obstacle rows, the pattern generator and the moving hazards, in a headless world with
// the real templates. Trigger exits are driven by calling the sweeper's component with a spawned object's
// collider.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/physics/collider.h"
#include "track/cube_ganareter.h"
#include "track/daimond.h"
#include "track/destroy_object.h"
#include "track/game_controller.h"
#include "track/opsticle.h"
#include "track/sliders.h"
#include "track_world.h"

namespace quillane::testing {
namespace {

// Joins the prefix to each number from first to first + count - 1, left-padded with zeros up to
// width. names("Row_", 1, 21, 2) gives Row_01 to Row_21, and names("WallRight_", 0, 5) gives
// WallRight_0 to WallRight_4. A number already wider than width is kept whole.
qe::Json names(const std::string& prefix, int first, int count, int width = 1) {
  qe::Json a = qe::Json::array();
  for (int i = first; i < first + count; ++i) {
    std::string n = std::to_string(i);
    while (int(n.size()) < width) n = "0" + n;
    a.push_back(prefix + n);
  }
  return a;
}

// The digit that ends each wall template's name is its index in the side's list, which is what
// wall_index reads back. The tests count on that match when they look up a wall's height.
qe::Json sweeper_json() {
  return {{"name", "Sweeper"},
          {"components",
           {{{"type", "Destroy_Object"},
             {"Road", "Road"},
             {"Opsticles", names("Row_", 1, 21, 2)},
             {"SmallCube", "SmallCube"},
             {"Daimond", "Daimond"},
             {"Jumper", "Jumper"},
             {"Right_Side", names("WallRight_", 0, 5)},
             {"Left_Side", names("WallLeft_", 0, 5)}}}}};
}

// The opening rows use the Open_ prefix where the sweeper's rows use Row_, so a test can tell
// which component laid a row.
qe::Json opsticle_json() {
  return {{"name", "Opsticle"},
          {"components",
           {{{"type", "opsticle"},
             {"SmallCube", "SmallCube"},
             {"Daimond", "Daimond"},
             {"Opsticle_Prefeb", names("Open_", 0, 6)}}}}};
}

// The loop fills 18 template fields, each with a template named after the field itself, so a
// spawned object's template name shows which field it came from.
qe::Json generator_json() {
  qe::Json c = {{"type", "Cube_Ganareter"}, {"Ball", "."}, {"Daimond", "Daimond"}, {"jumping", "Jumper"}};
  for (const char* p :
       {"a", "b", "c", "d", "e", "f", "g", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj", "kk", "ll"})
    c[p] = std::string("Pattern_") + p;
  return {{"name", "Generator"}, {"components", {c}}};
}

class Track : public TrackWorld {
 protected:
  // Builds the object from its JSON and hands back a bare pointer to the component. The object
  // lives in the world, and no frame has run yet, so a test chooses for itself whether the first
  // wall fill has happened.
  Destroy_Object* sweeper() { return make(sweeper_json().dump())->get_component<Destroy_Object>(); }
  // Hands the sweeper a collider of `o` leaving it.
  static void leave(Destroy_Object& d, qe::GameObject& o) {
    // The result of get_component is dereferenced unchecked, so the object passed in must carry a
    // collider. This is why tagged() adds a box collider.
    d.on_trigger_exit(*o.get_component<qe::Collider>());
  }
  // Reads one character, so it holds for indices 0 to 9 and needs a non-empty template name:
  // WallLeft_3 gives 3.
  static int wall_index(const qe::GameObject* o) { return o->template_name().back() - '0'; }
  // Sorting makes the comparisons independent of the order in which the objects were spawned.
  static std::vector<float> zs(std::vector<qe::GameObject*> v) {
    std::vector<float> out;
    for (auto* o : v) out.push_back(z_of(o));
    std::sort(out.begin(), out.end());
    return out;
  }
  // A plain object with a collider and a tag, as the sweeper might meet one.
  qe::GameObject* tagged(const std::string& tag) {
    // The object is created directly instead of from a template, so it is the tag that decides how
    // the sweeper treats it.
    qe::GameObject* o = w().create_object("Thing");
    o->set_tag(tag);
    o->add_component<qe::BoxCollider>();
    return o;
  }
};

// ---- road recycling and side walls
// ----------------------------------------------------------------------------

struct WallCheck {
  const char* side;
  float x;
  // Both tables are indexed by wall template: one for the fill on the first frame, the other for
  // the stretch laid when a road piece leaves.
  std::array<float, 5> first, recycling;
};
const WallCheck kSides[] = {
    {"WallRight_", 12.17283f, Destroy_Object::kFirstFillRight, Destroy_Object::kRecyclingRight},
    {"WallLeft_", -12.17283f, Destroy_Object::kFirstFillLeft, Destroy_Object::kRecyclingLeft}};

// Walls stand 4 apart, so -152 to 468 takes 620 / 4 + 1 = 156 of them on each side.
TEST_F(Track, FirstFrameLays156WallPairsFromMinus152To468) {
  Destroy_Object* d = sweeper();
  EXPECT_TRUE(spawned("Wall").empty()) << "no walls before the first frame";
  frame();
  for (const WallCheck& s : kSides) {
    std::vector<qe::GameObject*> walls = spawned(s.side);
    ASSERT_EQ(walls.size(), 156u) << s.side;
    // Sorted by z so that the i-th wall can be checked against -152 + 4i; the last, i = 155, lands
    // on 468.
    std::sort(walls.begin(), walls.end(), [](auto* a, auto* b) { return z_of(a) < z_of(b); });
    for (size_t i = 0; i < walls.size(); ++i) {
      const qe::Vec3 p = walls[i]->transform().position();
      EXPECT_FLOAT_EQ(p.z, -152.0f + 4.0f * float(i)) << s.side << i;
      EXPECT_FLOAT_EQ(p.x, s.x);
      // Each wall takes the height its own template index has in its own side's first-fill table.
      EXPECT_FLOAT_EQ(p.y, s.first[size_t(wall_index(walls[i]))]) << walls[i]->template_name();
    }
  }
  EXPECT_FALSE(d->first_loop());
  EXPECT_TRUE(d->second_loop());
  // side() holds the z of the last wall laid, so the next stretch has to start 4 further on, at
  // 472.
  EXPECT_FLOAT_EQ(d->side(), 468);
  // A second frame must add nothing: the total stays at 2 * 156 = 312.
  frame();
  EXPECT_EQ(spawned("Wall").size(), 312u) << "the fill runs once";
}

// With 156 walls on a side, an even draw over five templates would practically never miss one, so
// a missing index points to a draw range that is too narrow.
TEST_F(Track, FirstFillDrawsEveryWallTemplateOnBothSides) {
  sweeper();
  frame();
  for (const WallCheck& s : kSides) {
    std::set<int> used;
    for (auto* o : spawned(s.side)) used.insert(wall_index(o));
    EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4})) << s.side;
  }
}

TEST_F(Track, RoadPieceThatLeavesIsReplaced310FurtherWithAFreshStretchOfWall) {
  Destroy_Object* d = sweeper();
  frame();
  // The frame above has already laid the first walls; without it the leaving road piece would
  // bring none.
  qe::GameObject* first = w().spawn(tpl("Road"), qe::Vec3(0, 0, 0));
  leave(*d, *first);
  EXPECT_TRUE(first->destroyed());
  std::vector<float> roads = zs(spawned("Road"));
  // A piece leaving from 0 is replaced at 930, which is three road lengths of 310 further on.
  ASSERT_EQ(roads, std::vector<float>({930}));

  for (const WallCheck& s : kSides) {
    std::vector<qe::GameObject*> fresh;
    for (auto* o : spawned(s.side))
      if (z_of(o) > 468) fresh.push_back(o);
    // A fresh stretch is 78 walls a side, 78 * 4 = 312 units, running from 472 to 472 + 77 * 4 =
    // 780.
    ASSERT_EQ(fresh.size(), 78u) << s.side;
    std::vector<float> z = zs(fresh);
    EXPECT_FLOAT_EQ(z.front(), 472);
    EXPECT_FLOAT_EQ(z.back(), 780);
    for (auto* o : fresh) EXPECT_FLOAT_EQ(o->transform().position().y, s.recycling[size_t(wall_index(o))]);
  }

  // The piece that leaves now stands at 930 and its replacement at 1240, a step of 310 and not
  // another 930. The position therefore follows a running counter, not an offset from the piece
  // that left.
  leave(*d, *spawned("Road").front());
  EXPECT_EQ(zs(spawned("Road")), std::vector<float>({1240}));
  // Two pieces have left since the first fill: 468 + 312 + 312 = 1092.
  EXPECT_FLOAT_EQ(d->side(), 1092) << "each piece adds 312 units of wall for 310 of road";
}

// The road is replaced whether or not the first fill has run, but the walls depend on it: here no
// frame runs before the piece leaves.
TEST_F(Track, RoadPieceLeavingBeforeTheFirstFrameBringsARoadButNoWalls) {
  Destroy_Object* d = sweeper();
  leave(*d, *w().spawn(tpl("Road"), qe::Vec3(0, 0, 0)));
  EXPECT_EQ(zs(spawned("Road")), std::vector<float>({930}));
  EXPECT_TRUE(spawned("Wall").empty());
}

TEST_F(Track, AnyOtherTagLeavingIsDestroyedAndNothingIsSpawned) {
  Destroy_Object* d = sweeper();
  for (const char* tag : {"", "Finish", "Daimond", "Jump", "Player"}) {
    qe::GameObject* o = tagged(tag);
    // Counted after the marker is created. A destroyed object is still among the roots until a
    // later frame, so an equal count means that nothing new was spawned.
    const size_t roots = w().roots().size();
    leave(*d, *o);
    EXPECT_TRUE(o->destroyed()) << "tag '" << tag << "'";
    EXPECT_EQ(w().roots().size(), roots) << "tag '" << tag << "'";
  }
  // 60 is the start value, so none of these tags laid an obstacle row either.
  EXPECT_EQ(opsticle::Distance, 60);
}

TEST_F(Track, AnObjectAlreadyOnItsWayOutCountsOnce) {
  Destroy_Object* d = sweeper();
  qe::GameObject* road = w().spawn(tpl("Road"), qe::Vec3(0, 0, 0));
  leave(*d, *road);
  // The first call has marked the piece destroyed but it still exists, as no frame has run. If the
  // second call were counted too, another road would appear at 1240.
  leave(*d, *road);  // e.g. a second collider of the same piece
  EXPECT_EQ(zs(spawned("Road")), std::vector<float>({930}));
}

// The tables are static, so no world is needed. Indices 0, 3 and 4 hold the same height in all
// four tables; only 1 and 2 can reveal a swapped table, such as 0.27 against 1.24 for index 1 on
// the right.
TEST(HeightTables, ByIndex) {
  struct Row {
    size_t index;
    float first_right, first_left, recycling_right, recycling_left;
  };
  const Row rows[] = {{0, 1.14f, 1.14f, 1.14f, 1.14f},
                      {1, 0.27f, 0.06f, 1.24f, 1.24f},
                      {2, 0.03f, 0.03f, 0.0f, 0.03f},
                      {3, 2.82f, 2.82f, 2.82f, 2.82f},
                      {4, 0.93f, 0.93f, 0.93f, 0.93f}};
  for (const Row& r : rows) {
    EXPECT_FLOAT_EQ(Destroy_Object::kFirstFillRight[r.index], r.first_right) << r.index;
    EXPECT_FLOAT_EQ(Destroy_Object::kFirstFillLeft[r.index], r.first_left) << r.index;
    EXPECT_FLOAT_EQ(Destroy_Object::kRecyclingRight[r.index], r.recycling_right) << r.index;
    EXPECT_FLOAT_EQ(Destroy_Object::kRecyclingLeft[r.index], r.recycling_left) << r.index;
  }
}

TEST_F(Track, MissingWallTemplatesAreSkippedAndNamedOnce) {
  qe::Json j = sweeper_json();
  // The draw still covers five indices while the list holds three, so a short list must be handled
  // like an empty entry.
  j["components"][0]["Right_Side"] = names("WallRight_", 0, 3);  // indices 3 and 4 are drawn too
  j["components"][0]["Left_Side"][1] = nullptr;
  make(j.dump());
  frame();
  for (auto* o : spawned("WallRight_")) EXPECT_LT(wall_index(o), 3);
  for (auto* o : spawned("WallLeft_")) EXPECT_NE(wall_index(o), 1);
  // A draw that hits a missing template leaves a gap instead of being drawn again, so the side
  // ends up with fewer than 156 walls.
  EXPECT_LT(spawned("WallRight_").size(), 156u);
  // Many of the draws hit the same missing index in one fill, yet the message is logged once for
  // each side and index.
  EXPECT_EQ(w().log().count("Destroy_Object: Right_Side[3] holds no template: nothing is spawned from it"),
            1u);
  EXPECT_EQ(w().log().count("Destroy_Object: Left_Side[1] holds no template: nothing is spawned from it"),
            1u);
}

// ---- obstacle rows
// ---------------------------------------------------------------------------------------------

TEST_F(Track, OpeningRowsFromAFreshStart) {
  // No frame has run at this point, so the three rows at 60, 230 and 400 come from the creation of
  // the component itself.
  make(opsticle_json().dump());
  EXPECT_EQ(zs(spawned("Open_")), std::vector<float>({60, 230, 400})) << "three when created";
  for (auto* o : spawned("SmallCube")) {  // where they are laid, before they start sliding
    const qe::Vec3 p = o->transform().position();
    EXPECT_TRUE(p.x >= -8 && p.x <= 7 && p.x == std::floor(p.x) && p.y == 0) << p.x;
  }
  frame();
  EXPECT_EQ(zs(spawned("Open_")), std::vector<float>({60, 230, 400, 570, 740, 910}))
      << "three more before the first frame";
  // Six rows at 170 apart: 60 + 6 * 170 = 1080 for the rows and 100 + 6 * 170 = 1120 for the small
  // cubes.
  EXPECT_EQ(opsticle::Distance, 1080);
  EXPECT_EQ(opsticle::smallCube_Destance, 1120);

  // Each row D has its small cubes at D + 40, 80, 120 and its diamond between D + 100 and D + 129.
  const std::vector<float> cubes = zs(spawned("SmallCube"));
  ASSERT_EQ(cubes.size(), 18u);
  const std::vector<float> diamonds = zs(spawned("Daimond"));
  ASSERT_EQ(diamonds.size(), 6u);
  // Indexing into the sorted lists works because rows do not overlap: the first row, at 60, has
  // cubes at 100, 140 and 180, and the next row's first cube is at 270.
  for (int row = 0; row < 6; ++row) {
    const float d = 60.0f + 170.0f * float(row);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(cubes[size_t(row * 3 + k)], d + 40.0f * float(k + 1));
    EXPECT_GE(diamonds[size_t(row)], d + 100);
    EXPECT_LE(diamonds[size_t(row)], d + 129);
  }
  for (auto* o : spawned("Daimond")) {
    const qe::Vec3 p = o->transform().position();
    EXPECT_TRUE(p.x >= -7 && p.x <= 6 && p.y == 0) << p.x;
  }
}

TEST_F(Track, AnOpsticleStartsItsRowsAt60WhateverAnEarlierRunLeft) {
  // Both counters are static and outlive a run, so they are spoiled on purpose before the
  // component is created. The first row must still be at 60 and the first cube at 100.
  opsticle::Distance = 4000;
  opsticle::smallCube_Destance = 77;
  make(opsticle_json().dump());
  EXPECT_EQ(zs(spawned("Open_")).front(), 60);
  EXPECT_EQ(zs(spawned("SmallCube")).front(), 100);
}

TEST_F(Track, RowStepsLayTheRowThenAdvanceTheCountersBeforeTheSmallCubes) {
  Destroy_Object* d = sweeper();
  opsticle::Distance = 1080;  // where a fresh scene's six opening rows leave them
  opsticle::smallCube_Destance = 1120;
  struct Step {
    float row, diamond_from, diamond_to;
    std::vector<float> cubes;
    int distance, small_cube;
  };
  // The diamond is placed from the small-cube counter before it moves: 1120 + 60 = 1180 in the
  // first step, 1410 + 60 = 1470 in the second. The row counter then advances by 170, and the
  // cubes stand 40, 80 and 120 beyond its new value: 1250 gives 1290, 1330 and 1370. The
  // small-cube counter ends 40 past the last cube, at 1410.
  const Step steps[] = {{1080, 1180, 1209, {1290, 1330, 1370}, 1250, 1410},
                        {1250, 1470, 1499, {1460, 1500, 1540}, 1420, 1580}};
  for (const Step& s : steps) {
    // The snapshot separates this step's objects from those of the step before. The marker is
    // created after it, so the destroyed() check below is what keeps the marker out.
    std::set<qe::GameObject*> before(w().roots().begin(), w().roots().end());
    qe::GameObject* marker = tagged("BigCube");
    leave(*d, *marker);
    EXPECT_TRUE(marker->destroyed());
    std::vector<qe::GameObject*> rows, diamonds, cubes;
    for (qe::GameObject* o : w().roots()) {
      if (before.count(o) || o->destroyed()) continue;
      if (o->template_name().rfind("Row_", 0) == 0) rows.push_back(o);
      if (o->template_name() == "Daimond") diamonds.push_back(o);
      if (o->template_name() == "SmallCube") cubes.push_back(o);
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->transform().position(), qe::Vec3(0, 0, s.row));
    ASSERT_EQ(diamonds.size(), 1u);
    EXPECT_GE(z_of(diamonds[0]), s.diamond_from);
    EXPECT_LE(z_of(diamonds[0]), s.diamond_to);
    EXPECT_EQ(zs(cubes), s.cubes);
    EXPECT_EQ(opsticle::Distance, s.distance);
    EXPECT_EQ(opsticle::smallCube_Destance, s.small_cube);
  }
}

// Every case: its row template, and a jump pad in front of it only in cases 1, 2 and 12.
class RowCase : public Track, public ::testing::WithParamInterface<int> {};

TEST_P(RowCase, LaysItsRowAndItsJumpPad) {
  const int c = GetParam();
  Destroy_Object* d = sweeper();
  opsticle::Distance = 1080;
  opsticle::smallCube_Destance = 1120;
  // Picks a seed whose first draw from 1 to 21 is the wanted case. The row choice must stay the
  // first draw the sweeper takes from this generator, or the seed no longer selects the case.
  w().track_random().seed(seed_where([c](qe::Random& r) { return r.range(1, 22) == c; }));
  leave(*d, *tagged("BigCube"));
  std::vector<qe::GameObject*> rows = spawned("Row_");
  ASSERT_EQ(rows.size(), 1u);
  char name[8];
  // The two-digit padding has to match the width given to names() in sweeper_json, so case 3 reads
  // Row_03.
  std::snprintf(name, sizeof name, "Row_%02d", c);
  EXPECT_EQ(rows[0]->template_name(), name);
  std::vector<qe::GameObject*> pads = spawned("Jumper");
  struct Pad {
    int c;
    float z;
    int x_from, x_to;
  };
  // With the row at 1080, the pads stand 26, 20.02 and 28.09 in front of it. Case 12 also has a
  // narrower range for x.
  const Pad table[] = {{1, 1054, -6, 5}, {2, 1059.98f, -6, 5}, {12, 1051.91f, -5, 4}};
  const Pad* want = nullptr;
  for (const Pad& p : table)
    if (p.c == c) want = &p;
  if (!want) {
    EXPECT_TRUE(pads.empty());
    return;
  }
  ASSERT_EQ(pads.size(), 1u);
  const qe::Vec3 p = pads[0]->transform().position();
  EXPECT_FLOAT_EQ(p.z, want->z);
  EXPECT_EQ(p.y, 0);
  EXPECT_GE(p.x, want->x_from);
  EXPECT_LE(p.x, want->x_to);
}

// The upper end is exclusive, so the cases run from 1 to 21, one for each row template.
INSTANTIATE_TEST_SUITE_P(Cases, RowCase, ::testing::Range(1, 22));

// ---- the pattern generator
// -------------------------------------------------------------------------------------

class Patterns : public Track {
 protected:
  Cube_Ganareter* gen = nullptr;
  qe::GameObject* ball = nullptr;
  void SetUp() override {
    Track::SetUp();
    ball = w().create_object("Ball");
    gen = make(generator_json().dump())->get_component<Cube_Ganareter>();
    // Replaces the "." reference from the JSON with a separate object, so the tests can move the
    // ball without moving the generator.
    gen->Ball = ball;
  }
  // Places the ball directly, with no travel in between; the generator sees the new z on the next
  // frame.
  void ball_at(float z) { ball->transform().set_position(qe::Vec3(0, 0.5f, z)); }
  // Compares the whole name because the names share prefixes: a search for Pattern_b alone would
  // also take in Pattern_bb.
  size_t count(const std::string& name) {
    size_t n = 0;
    for (auto* o : spawned(name))
      if (o->template_name() == name) ++n;
    return n;
  }
  // Patterns other than the opening, the fixed one and the small-cube group's cubes.
  size_t random_patterns() {
    // Only Pattern_a and Pattern_g are left out. Copies of Pattern_bb do count, which is why the
    // pause test expects 1 + 3.
    size_t n = 0;
    for (auto* o : spawned("Pattern_"))
      if (o->template_name() != "Pattern_a" && o->template_name() != "Pattern_g") ++n;
    return n;
  }
};

TEST_F(Patterns, NothingHappensWhileNoRunIsOn) {
  // 2000 lies within the stretch where random patterns are laid, so the missing run is the one
  // thing that holds the generator back. A pause_left() of -1 means that no pause is running.
  ball_at(2000);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_TRUE(spawned("Pattern_").empty());
  EXPECT_EQ(gen->pause_left(), -1);
}

TEST_F(Patterns, TheOpeningPatternComesFirstAndThenNothingUntil1110) {
  UI_Manager::GameStarting = true;
  ball_at(0);
  frame();
  std::vector<qe::GameObject*> a = spawned("Pattern_a");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0]->transform().position(), qe::Vec3(0, 0, 600));
  EXPECT_EQ(gen->aa.get(), a[0]);
  for (float z : {100.0f, 600.0f, 1109.0f}) {
    ball_at(z);
    frame();
  }
  EXPECT_EQ(spawned("Pattern_").size(), 1u);
  EXPECT_EQ(gen->pause_left(), -1);
}

TEST_F(Patterns, ARandomPatternIsFollowedByTheSmallCubeGroupAndAPause) {
  UI_Manager::GameStarting = true;
  // Draw 3: pattern E, which is stored.
  w().track_random().seed(seed_where([](qe::Random& r) { return r.range(0, 17) == 3; }));
  // The opening pattern is laid on this same frame, since it is the run's first. It must take no
  // random draw of its own, or the seed above would no longer pick pattern E.
  ball_at(1110);
  frame();
  std::vector<qe::GameObject*> e = spawned("Pattern_e");
  ASSERT_EQ(e.size(), 1u);
  // The pattern stands 400 ahead of the ball: 1110 + 400 = 1510. It also replaces the opening copy
  // in aa, which the small-cube group measures from on the next frame.
  EXPECT_EQ(e[0]->transform().position(), qe::Vec3(-6.38f, 2.2f, 1510));
  EXPECT_EQ(gen->aa.get(), e[0]);
  EXPECT_FLOAT_EQ(gen->pause_left(), 1.5f);
  EXPECT_TRUE(Cube_Ganareter::timeSmall);

  frame();
  EXPECT_FALSE(Cube_Ganareter::timeSmall);
  const std::vector<float> cubes = zs(spawned("Pattern_bb"));
  // The three cubes stand 60, 120 and 180 beyond the stored pattern at 1510.
  EXPECT_EQ(cubes, std::vector<float>({1570, 1630, 1690}));
  for (auto* o : spawned("Pattern_bb")) {
    EXPECT_FLOAT_EQ(o->transform().position().y, 0.99f);
    EXPECT_TRUE(o->transform().position().x >= -4 && o->transform().position().x <= 5);  // range(5, -5)
  }
  std::vector<qe::GameObject*> diamonds = spawned("Daimond");
  ASSERT_EQ(diamonds.size(), 1u);
  const qe::Vec3 dp = diamonds[0]->transform().position();
  EXPECT_FLOAT_EQ(dp.y, 0.93f);
  EXPECT_FLOAT_EQ(dp.z, 1510 + gen->last_zposition());
  EXPECT_TRUE(gen->last_zposition() >= 60 && gen->last_zposition() <= 179);
  EXPECT_TRUE(dp.x >= -5 && dp.x <= 4);

  // The next random pattern waits for 1.5 s of frame time.
  int frames = 1;
  // Counting starts at 1 because the frame that laid the group already used up part of the pause.
  // 1.5 s is about 90 frames, so the limit of 200 stops the loop if no further pattern comes.
  while (random_patterns() == 1 + 3) {  // E and the group's three cubes
    frame();
    ASSERT_LT(++frames, 200);
  }
  EXPECT_NEAR(frames / 60.0, 1.5, 2.5 / 60);
}

struct Band {
  float z;
  // What one frame at z should cause: a random pattern with its pause, the fixed Pattern_g, or the
  // opening pattern becoming due again.
  bool random, fixed, rearm;
};
class Bands : public Patterns, public ::testing::WithParamInterface<Band> {};

TEST_P(Bands, EachBoundaryBelongsToTheBandTestedFirst) {
  const Band& b = GetParam();
  UI_Manager::GameStarting = true;
  ball_at(b.z);
  frame();
  EXPECT_EQ(count("Pattern_a"), 1u) << "the opening pattern on the run's first frame";
  // A running pause stands for the random pattern here, because the draw is not seeded and its
  // template is not known.
  EXPECT_EQ(gen->pause_left() > 0, b.random);
  EXPECT_EQ(count("Pattern_g"), b.fixed ? 1u : 0u);
  if (b.fixed) {
    EXPECT_FLOAT_EQ(z_of(spawned("Pattern_g")[0]), b.z + 400);
  }
  EXPECT_EQ(gen->opening_due(), b.rearm);
  // A second frame in a random band would lay the small-cube group, whose cubes random_patterns()
  // counts, so the rest applies to the other bands.
  if (b.random) return;
  frame();
  // A rearmed opening pattern is laid on the frame after the one that made it due, hence the
  // second copy.
  EXPECT_EQ(count("Pattern_a"), b.rearm ? 2u : 1u);
  EXPECT_EQ(random_patterns(), 0u);
}

// The values sit on both sides of each limit. 1110 and 3000 both belong to the random band, 4850
// to the fixed one and 5660 to the rearming one; beyond 5660 the random patterns resume.
INSTANTIATE_TEST_SUITE_P(Boundaries, Bands,
                         ::testing::Values(Band{1109.9f, false, false, false}, Band{1110, true, false, false},
                                           Band{3000, true, false, false}, Band{3000.5f, false, true, false},
                                           Band{4850, false, true, false}, Band{4850.5f, false, false, true},
                                           Band{5660, false, false, true},
                                           Band{5660.5f, true, false, false}));

TEST_F(Patterns, BetweenThe3000And5660MarksOneGAndOneMoreA) {
  UI_Manager::GameStarting = true;
  // Some 380 frames fall within these two bands, so a pattern laid on every frame would show at
  // once. Pattern_g comes on the first of them, at 3001 + 400, and the second Pattern_a after the
  // rearm.
  for (float z = 3001; z < 5660; z += 7) {
    ball_at(z);
    frame();
    EXPECT_EQ(gen->pause_left(), -1) << z;
  }
  EXPECT_EQ(count("Pattern_g"), 1u);
  EXPECT_FLOAT_EQ(z_of(spawned("Pattern_g")[0]), 3001 + 400);
  EXPECT_EQ(count("Pattern_a"), 2u);
  EXPECT_EQ(random_patterns(), 0u);
}

class Unstored : public Patterns, public ::testing::WithParamInterface<int> {};

TEST_P(Unstored, TheGroupAfterBOrGGStandsBeyondTheEarlierCopy) {
  const int draw = GetParam();
  UI_Manager::GameStarting = true;
  w().track_random().seed(seed_where([draw](qe::Random& r) { return r.range(0, 17) == draw; }));
  ball_at(1110);
  frame();  // the opening copy at 1710, then B or GG, which are not stored
  ASSERT_EQ(count(draw == 0 ? "Pattern_b" : "Pattern_gg"), 1u);
  EXPECT_EQ(gen->aa.get(), spawned("Pattern_a")[0]);
  frame();
  // Because aa still holds the opening copy at 1110 + 600 = 1710, the group starts at 1770,
  // whereas after a stored pattern at 1510 it starts at 1570.
  EXPECT_EQ(zs(spawned("Pattern_bb")), std::vector<float>({1770, 1830, 1890}));
}

INSTANTIATE_TEST_SUITE_P(BAndGG, Unstored, ::testing::Values(0, 11));

TEST_F(Patterns, AACopiesTheStoredObjectAsItIsNow) {
  UI_Manager::GameStarting = true;
  ball_at(0);
  frame();  // the opening pattern
  qe::GameObject* c = w().spawn(tpl("Pattern_c"), qe::Vec3(0, 2.082f, 1500));
  // Moving the child makes the stored object differ from its template, so a copy spawned from the
  // template would be caught below.
  c->child(0)->transform().set_local_position(
      qe::Vec3(1.5f, 0, 0));  // its state now differs from the template
  gen->aa = c;
  w().track_random().seed(seed_where([](qe::Random& r) { return r.range(0, 17) == 5; }));
  ball_at(1110);
  frame();
  std::vector<qe::GameObject*> copies = spawned("Pattern_c");
  ASSERT_EQ(copies.size(), 2u);
  qe::GameObject* copy = copies[0] == c ? copies[1] : copies[0];
  EXPECT_EQ(copy->transform().position(), qe::Vec3(0, 2.5f, 1710));
  EXPECT_EQ(copy->child(0)->transform().local_position(), qe::Vec3(1.5f, 0, 0));
  // The copy takes the place of its source in aa, so the group is measured from 1710 and not from
  // 1500.
  EXPECT_EQ(gen->aa.get(), copy);
  frame();
  EXPECT_EQ(zs(spawned("Pattern_bb")), std::vector<float>({1770, 1830, 1890}));
}

TEST_F(Patterns, AGoneStoredCopyIsNeverTouched) {
  UI_Manager::GameStarting = true;
  ball_at(0);
  frame();
  w().destroy(spawned("Pattern_a")[0]);  // the sweeper removed it behind the ball
  // This frame completes the destruction, after which the handle in aa reports that its object is
  // gone.
  frame();
  ASSERT_FALSE(gen->aa.alive());
  w().track_random().seed(seed_where([](qe::Random& r) { return r.range(0, 17) == 5; }));
  ball_at(1110);
  frame();  // AA: nothing to copy
  EXPECT_TRUE(spawned("Pattern_").empty());
  // The pause starts even though there was nothing to copy, so the generator does not try again on
  // each frame.
  EXPECT_FLOAT_EQ(gen->pause_left(), 1.5f);
  frame();  // the group: nothing to stand beyond
  EXPECT_TRUE(spawned("Pattern_bb").empty());
  EXPECT_TRUE(spawned("Daimond").empty());
  // The group's flag is cleared although nothing was laid, so the request does not linger until
  // some later pattern is stored.
  EXPECT_FALSE(Cube_Ganareter::timeSmall);
}

TEST_F(Patterns, JumpPatternsBringTheirPadInFront) {
  struct Jump {
    int draw;
    const char* pattern;
    float pad_z;
  };
  for (const Jump& j : {Jump{1, "Pattern_c", 1110 + 375}, Jump{2, "Pattern_d", 1110 + 375},
                        Jump{8, "Pattern_dd", 1110 + 378.29f}}) {
    SCOPED_TRACE(j.pattern);
    // Each case needs an empty world, or the pads and patterns of the one before would be counted.
    // The generator and the ball go too, so both are made anew after the frame that clears them
    // away.
    for (auto* o : w().roots()) w().destroy(o);
    frame();
    ball = w().create_object("Ball");
    gen = make(generator_json().dump())->get_component<Cube_Ganareter>();
    gen->Ball = ball;
    UI_Manager::GameStarting = true;
    w().track_random().seed(seed_where([&](qe::Random& r) { return r.range(0, 17) == j.draw; }));
    ball_at(1110);
    frame();
    ASSERT_EQ(count(j.pattern), 1u);
    std::vector<qe::GameObject*> pads = spawned("Jumper");
    ASSERT_EQ(pads.size(), 1u);
    const qe::Vec3 p = pads[0]->transform().position();
    EXPECT_FLOAT_EQ(p.z, j.pad_z);
    EXPECT_FLOAT_EQ(p.y, 0.03f);
    EXPECT_TRUE(p.x >= -6 && p.x <= 7) << p.x;  // range(7, -7)
  }
}

// ---- moving hazards, spinners, the platform spawner
// -----------------------------------------------------------

TEST_F(Track, CubeMovementSlidesAt10AndTurnsAtPlusMinus7EvenWithNoRun) {
  qe::GameObject* o = make(R"({"name": "Slider", "components": [{"type": "Cube_Movement", "speed": 3}]})");
  auto* m = o->get_component<Cube_Movement>();
  frame();
  EXPECT_EQ(m->speed, 10) << "the scene's speed is replaced";
  struct Turn {
    float x;
    bool right, right_after;
  };
  // One frame moves 10 / 60 = 0.167. From 6.9 that reaches 7.067, past the limit, and the
  // direction flips; from 6.7 it reaches 6.867 and does not. The step itself still goes the old
  // way, as the flag changes after the move.
  for (const Turn& t : {Turn{6.9f, true, false}, Turn{6.7f, true, true}, Turn{-6.9f, false, true},
                        Turn{-6.7f, false, false}}) {
    o->transform().set_position(qe::Vec3(t.x, 0, 0));
    m->dirRight = t.right;
    frame();
    EXPECT_NEAR(o->transform().position().x, t.x + (t.right ? 1 : -1) * 10.0f / 60.0f, 1e-4);
    EXPECT_EQ(m->dirRight, t.right_after) << t.x;
  }
}

TEST_F(Track, SmallCubeMovementStepsBy4To6TimesTheFrameTimeAndTurnsAtPlusMinus5) {
  qe::GameObject* o = make(R"({"name": "Cube", "components": [{"type": "SmallCube_Movement"}]})");
  auto* m = o->get_component<SmallCube_Movement>();
  frame();
  std::set<int> speeds;
  float lo = 0, hi = 0;
  for (int i = 0; i < 600; ++i) {
    const float before = o->transform().position().x;
    // The direction is read before the frame because the cube may turn at the end of it.
    const bool right = m->moving_right();
    frame();
    const float step = o->transform().position().x - before;
    EXPECT_EQ(step > 0, right);
    // At 60 frames a second, the step times 60 gives back the speed: a step of 0.0833 is speed 5.
    speeds.insert(int(std::lround(std::abs(step) * 60)));
    lo = std::min(lo, o->transform().position().x);
    hi = std::max(hi, o->transform().position().x);
  }
  EXPECT_EQ(speeds, (std::set<int>{4, 5, 6}));
  EXPECT_GE(hi, 5);
  // The cube turns after it has crossed the limit, so it can overshoot by at most one step at top
  // speed, 6 / 60 = 0.1.
  EXPECT_LE(hi, 5 + 6.0f / 60);
  EXPECT_LE(lo, -5);
  EXPECT_GE(lo, -5 - 6.0f / 60);
}

TEST_F(Track, DiamondSpinsOnlyWhileARunIsOn) {
  qe::GameObject* o = make(R"({"name": "Gem", "components": [{"type": "Daimond_Rotate"}]})");
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(o->transform().local_rotation(), qe::Quat(1, 0, 0, 0));
  UI_Manager::GameStarting = true;
  for (int i = 0; i < 30; ++i) frame();  // 100 degrees per second of smoothed frame time
  const qe::Quat want = qe::euler_to_quat(qe::Vec3(0, 0, 30 * 100.0f * w().clock().smooth_delta()));
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(o->transform().local_rotation(), want)), 1.0f, 1e-5);
  // The run is still on here, so this shows that the static switch alone stops the spin.
  Daimond_Rotate::rotet = false;
  const qe::Quat held = o->transform().local_rotation();
  frame();
  EXPECT_EQ(o->transform().local_rotation(), held);
}

TEST_F(Track, SpawnPlateformNeverRepeatsAnIndexAndSteps200) {
  GameController* g =
      make(
          R"({"name": "Platforms", "components": [{"type": "GameController", "plateformPrefs": ["Open_0", "Open_1", "Open_2"]}]})")
          ->get_component<GameController>();
  EXPECT_EQ(GameController::Instance().get(), g);
  // Calls the method through the registry by name, so the test also covers its registration.
  const auto& op = reg.find("GameController")->ops.at("SpawnPlateform");
  std::string last;
  for (int i = 0; i < 60; ++i) {
    op(*g);
    // A new object is appended to the roots, so the last one is the platform just placed.
    qe::GameObject* newest = w().roots().back();
    EXPECT_FLOAT_EQ(z_of(newest), 200.0f * float(i + 1));
    EXPECT_NE(newest->template_name(), last) << i;
    last = newest->template_name();
  }
}

TEST_F(Track, SpawnPlateformWithOneTemplateRepeatsItAndWithNoneDoesNothing) {
  GameController* one =
      make(R"({"name": "One", "components": [{"type": "GameController", "plateformPrefs": ["Open_0"]}]})")
          ->get_component<GameController>();
  // With a single template the rule against repeating an index has to give way, since there is no
  // other index to draw.
  one->SpawnPlateform();
  one->SpawnPlateform();
  EXPECT_EQ(zs(spawned("Open_0")), std::vector<float>({200, 400}));
  GameController* none =
      make(R"({"name": "None", "components": [{"type": "GameController", "plateformPrefs": []}]})")
          ->get_component<GameController>();
  none->SpawnPlateform();
  // The next position belongs to each component: the first one has moved on past 400, while this
  // one still stands at its start of 200 because nothing was placed.
  EXPECT_FLOAT_EQ(none->next_z(), 200);
  EXPECT_TRUE(w().log().contains("GameController: plateformPrefs is empty: no platform is placed"));
}

TEST_F(Track, StaticsDumpAndResetToTheirStartValues) {
  opsticle::Distance = 900;
  Cube_Ganareter::timeSmall = true;
  Daimond_Rotate::rotet = false;
  sweeper();
  qe::Json s = reg.dump_statics();
  EXPECT_EQ(s["opsticle"]["Distance"], 900);
  // The handle to the sweeper is dumped as true or false, not as an object.
  EXPECT_EQ(s["Destroy_Object"]["instance"], true);
  reg.reset_statics();
  EXPECT_EQ(opsticle::Distance, 60);
  EXPECT_EQ(opsticle::smallCube_Destance, 100);
  EXPECT_FALSE(Cube_Ganareter::timeSmall);
  EXPECT_TRUE(Daimond_Rotate::rotet);
  // The sweeper object has not been destroyed; it is the reset that clears the static handle to
  // it.
  EXPECT_FALSE(Destroy_Object::instance.alive());
}

}  // namespace
}  // namespace quillane::testing
