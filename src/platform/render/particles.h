#pragma once
// Sparks, dust, glints and speed streaks: points that fly, fall and fade, drawn as small ribbons along their
// motion (a point at rest is a small square facing the camera). Not physical bodies: nothing collides with
// them and the physics never sees them. The pool is made once, at `capacity`; when it is full a new point
// takes the place of the oldest, so emitting never allocates. They age in scaled game time, so a held game
// holds them too.
#include <vector>

#include "platform/core/types.h"
#include "platform/scene/component.h"
#include "platform/scene/not_copied.h"

namespace qe {

class Particles : public Component {
 public:
  static void describe(TypeBuilder<Particles>& t);
  int capacity = 256;
  Vec3 gravity{0, -9.8f, 0};
  float drag = 1.0f;      // share of the speed lost per second
  float stretch = 0.03f;  // seconds of motion a point's ribbon shows behind it

  struct Point {
    Vec3 position, velocity;
    Color color;
    float size, life, age;
  };

  void awake() override;
  void update() override;
  void emit(const Vec3& position, const Vec3& velocity, const Color& color, float size, float life);
  void clear() { points_.clear(); }
  const std::vector<Point>& points() const { return points_; }

 private:
  NotCopied<std::vector<Point>> points_;
  NotCopied<size_t> next_{0};  // the slot a full pool gives to the next point
};

}  // namespace qe
