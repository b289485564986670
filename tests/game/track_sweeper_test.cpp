// The track through the real physics: the sweeper trigger follows the ball and everything it passes leaves
// the trigger and is destroyed, so a long run keeps its live objects bounded. The scene is the scene-0
// fragment of docs/scenes.md (tests/game/fixtures/track_scene.json) with a bare ball that rolls like the real
// one.
#include <algorithm>
#include <cstdio>

#include "game/layers.h"
#include "platform/physics/physics_world.h"
#include "track/destroy_object.h"
#include "track/opsticle.h"
#include "track_world.h"

namespace quillane::testing {
namespace {

// Rolls its object forward every physics step while a run is on, speeding up from 20 to 110 per frame.
struct Roll : qe::Component {
  float speed = 20;
  void update() override {
    if (UI_Manager::GameStarting) speed = std::min(110.0f, speed + 0.2f);
  }
  void fixed_update() override {
    if (!UI_Manager::GameStarting) return;
    qe::Transform& t = transform();
    t.set_position(t.position() + qe::Vec3(0, 0, speed * qe::time().delta()));
  }
};

class Sweeper : public TrackWorld {
 protected:
  qe::GameObject* ball = nullptr;
  void SetUp() override {
    reg.add<Roll>("Roll");
    TrackWorld::SetUp();
    layer::set_collision_matrix(*w().add_subsystem(std::make_unique<qe::PhysicsWorld>()));
    w().set_scene_catalogue({{0, "Track", "tests/game/fixtures/track_scene.json"}});
    w().load_scene_now(0);
    ball = w().find("Ball");
    ball->add_component<Roll>();
  }
  float ball_z() const { return ball->transform().position().z; }
  // Spawned roots left behind: further behind the ball than any template reaches (the deepest, the gauntlet,
  // is 122 long), so the sweeper should long have taken them.
  size_t left_behind() {
    size_t n = 0;
    for (qe::GameObject* o : w().roots())
      if (!o->destroyed() && !o->template_name().empty() && !o->compare_tag("Road") &&
          z_of(o) < ball_z() - 200) {
        ++n;
        std::printf("left behind: %s at %g (tag %s, %zu children)\n", o->template_name().c_str(), z_of(o),
                    o->tag().c_str(), o->child_count());
      }
    return n;
  }
  bool road_under_and_ahead() {
    float far = -1e9f;
    bool under = false;
    for (qe::GameObject* o : w().roots())
      if (!o->destroyed() && o->compare_tag("Road")) {
        under = under || std::abs(z_of(o) - ball_z()) <= 155;
        far = std::max(far, z_of(o) + 155);
      }
    return under && far > ball_z() + 550;  // the chain reaches 580 to 890 ahead
  }
};

size_t tree_size(const qe::GameObject* o) {
  size_t n = 1;
  for (const qe::GameObject* c : o->children()) n += tree_size(c);
  return n;
}

// Ten minutes at top speed: 64000 units, over 200 road pieces.
TEST_F(Sweeper, EverythingPassedIsRemovedAndALongRunKeepsItsObjectsBounded) {
  w().run_seconds(1);  // the first fill, before the play button
  UI_Manager::GameStarting = true;
  struct Sample {
    float z;
    size_t wall_blocks, wall_objects, others;
  };
  std::vector<Sample> samples;
  for (int second = 1; second <= 600; ++second) {
    w().run_seconds(1);
    if (second % 5) continue;
    Sample s{ball_z(), 0, 0, 0};
    for (qe::GameObject* o : spawned("Wall")) {
      ++s.wall_blocks;
      s.wall_objects += tree_size(o);
    }
    s.others = w().object_count() - s.wall_objects;
    samples.push_back(s);
    SCOPED_TRACE("at z " + std::to_string(ball_z()));
    ASSERT_EQ(left_behind(), 0u);
    ASSERT_TRUE(road_under_and_ahead());
    ASSERT_GT(opsticle::Distance, ball_z() + 600) << "the rows keep coming";
    size_t walls_behind = 0;
    for (qe::GameObject* o : spawned("Wall")) walls_behind += z_of(o) < ball_z() - 44;
    ASSERT_EQ(walls_behind, 0u);
  }
  ASSERT_GT(ball_z(), 60000);
  // Each road piece brings 312 units of wall for 310 of road: one block more than the sweeper takes away.
  // That is the only growth; rows, patterns, pickups and the road stay level.
  auto window = [&](size_t from, size_t to, auto field) {
    size_t hi = 0;
    for (size_t i = from; i < to; ++i) hi = std::max(hi, field(samples[i]));
    return hi;
  };
  const size_t n = samples.size(), third = n / 3;
  const double pieces = (samples[n - 1].z - samples[third].z) / 310.0;
  const size_t early_walls = window(0, third, [](const Sample& s) { return s.wall_blocks; });
  const size_t late_walls = window(2 * third, n, [](const Sample& s) { return s.wall_blocks; });
  EXPECT_LE(double(late_walls), double(early_walls) + pieces + 20);
  const size_t early_others = window(0, third, [](const Sample& s) { return s.others; });
  const size_t late_others = window(2 * third, n, [](const Sample& s) { return s.others; });
  EXPECT_LE(late_others, early_others + 60);
  std::printf(
      "wall blocks: at most %zu early, %zu late (%.0f road pieces apart); other objects: at most %zu early, "
      "%zu late\n",
      early_walls, late_walls, pieces, early_others, late_others);
}

// The play button comes a second after the load at the earliest, so the first fill is inside the sweeper's
// box before the box moves.
TEST_F(Sweeper, TheWallsBehindTheStartGoWhenTheRunBegins) {
  w().run_seconds(1);
  ASSERT_FALSE(spawned("WallRight_").empty());
  UI_Manager::GameStarting = true;
  w().run_seconds(0.5);
  for (auto* o : spawned("Wall")) EXPECT_GT(z_of(o), ball_z() - 45) << o->template_name();
}

}  // namespace
}  // namespace quillane::testing
