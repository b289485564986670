#include "app/app.h"

namespace quillane {

std::vector<qe::SceneEntry> scene_catalogue() {
  // Build index, name, file. Index 0 is home: every way back leads there.
  return {
      {0, "Home", "scenes/home.json"},
      {1, "MyBalls", "scenes/my_balls.json"},
      {2, "Leave", "scenes/leave.json"},
      {3, "Shop", "scenes/shop.json"},
      {4, "MyBallsAlt", "scenes/my_balls_alt.json"},
      {5, "Settings", "scenes/settings.json"},
  };
}

}  // namespace quillane
