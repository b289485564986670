// A seed lays a track: the same seed the same rows, patterns, walls and cubes, whatever else the game drew
// (themes, colours) before or between, so that a friend's link replays the run's obstacles.
#include <algorithm>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "run/ui_manager.h"

namespace quillane::testing {
namespace {

class SeededTrack : public GameTest {
 protected:
  SeededTrack() { plain_road = false; }

  // One visit of the home scene: its first frames, then a run long enough for the first pattern.
  std::vector<std::string> visit() {
    frames(2);
    start_run();
    seconds(2);
    std::vector<std::string> laid;
    for (qe::GameObject* o : w().roots()) {
      if (o->template_name().empty()) continue;
      const qe::Vec3 p = o->transform().position();
      laid.push_back(o->template_name() + " " + std::to_string(p.x) + " " + std::to_string(p.z));
    }
    std::sort(laid.begin(), laid.end());
    return laid;
  }
  void reload_home() {
    UI_Manager::GameStarting = false;
    w().load_scene_now(0);
  }
};

TEST_F(SeededTrack, OneSeedLaysTheSameTrackWhateverWasDrawnBetween) {
  track_seed = 4242;
  boot();
  const std::vector<std::string> first = visit();
  ASSERT_GT(first.size(), 20u);
  for (int i = 0; i < 7; ++i) w().random().range(0, 9);  // theme and colour draws of the shared generator
  reload_home();
  EXPECT_EQ(w().track_seed(), 4242u);
  EXPECT_EQ(visit(), first);

  track_seed = 4243;
  boot();
  EXPECT_NE(visit(), first) << "another seed, another track";
}

TEST_F(SeededTrack, WithoutASeedEachVisitDrawsANewOne) {
  boot();
  const uint32_t seed = w().track_seed();
  const std::vector<std::string> first = visit();
  reload_home();
  EXPECT_NE(w().track_seed(), seed);
  EXPECT_GE(w().track_seed(), 1u);
  EXPECT_LE(w().track_seed(), 999'999'999u);
  EXPECT_NE(visit(), first);

  // The seed a visit drew plays its track again.
  track_seed = seed;
  boot();
  EXPECT_EQ(visit(), first);
}

}  // namespace
}  // namespace quillane::testing
