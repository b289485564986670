#pragma once
// A ribbon behind a moving object. Each frame (late in the frame, after the object moved) the object's world
// position is sampled; a point lives `time` seconds of game time, the ribbon narrows from start_width to
// end_width and fades to transparent with age. While the object is hidden the trail neither emits nor keeps
// its old points: it starts afresh when the object shows again.
#include <cstdint>
#include <vector>

#include "platform/core/types.h"
#include "platform/scene/component.h"
#include "platform/scene/not_copied.h"

namespace qe {

class TrailRenderer : public Component {
 public:
  static void describe(TypeBuilder<TrailRenderer>& t);

  float time = 0.4f;
  float start_width = 0.5f;
  float end_width = 0.0f;
  Color color{1, 1, 1, 0.65f};
  float min_vertex_distance = 0.1f;
  // Where the ribbon runs, from the object's position in world axes (a ball's trail runs from where it
  // touches the road), and whether it lies flat on the ground instead of turning to face the camera.
  Vec3 offset{0};
  bool flat = false;

  void awake() override;
  void late_update() override;
  void set_color(Color c) { color = c; }
  void clear() { points_.clear(); }

  struct Point {
    Vec3 position;
    double time;
  };
  // Oldest first. Points older than `time` are dropped as the trail is sampled or drawn.
  const std::vector<Point>& points() const { return points_; }
  // Drops the points older than `time` at game time `now`; clears when hidden.
  void expire(double now);

 private:
  // A copy starts with no points.
  NotCopied<std::vector<Point>> points_;
  NotCopied<uint64_t> last_frame_;
};

}  // namespace qe
