#include "platform/render/trail_renderer.h"

#include "platform/scene/registry.h"

#include <algorithm>

#include "platform/scene/world.h"

namespace qe {

namespace {
// A trail never holds more points than this, however long-lived its points are: the ribbon stays cheap.
constexpr size_t kMaxPoints = 256;
}  // namespace

void TrailRenderer::awake() {
  points_.reserve(64);
}

void TrailRenderer::expire(double now) {
  if (!active_and_enabled()) {
    points_.clear();
    return;
  }
  auto first_alive = std::find_if(points_.begin(), points_.end(),
                                  [&](const Point& p) { return now - p.time < double(time); });
  // Keep one expired point so the ribbon's tail reaches back to where the oldest live segment starts.
  if (first_alive != points_.begin() && first_alive != points_.end()) --first_alive;
  points_.erase(points_.begin(), first_alive);
  if (points_.size() == 1 && now - points_.front().time >= double(time)) points_.clear();
}

void TrailRenderer::late_update() {
  const Clock& clock = world().clock();
  // A frame with no sample means the object was hidden: the trail starts afresh.
  if (last_frame_ != 0 && clock.frame_count() > last_frame_ + 1) points_.clear();
  last_frame_ = clock.frame_count();
  const double now = clock.time();
  const Vec3 p = transform().position() + offset;
  // The last point is the head, which follows the object; it stays behind as a kept point once the object is
  // min_vertex_distance away from the point before it. An object at rest only keeps its head fresh.
  const bool near_kept =
      points_.size() >= 2 && glm::distance(points_[points_.size() - 2].position, p) < min_vertex_distance;
  const bool at_rest = !points_.empty() && glm::distance(points_.back().position, p) < 1e-5f;
  if (near_kept || at_rest) {
    points_.back() = {p, now};
  } else {
    if (points_.size() >= kMaxPoints) points_.erase(points_.begin());
    points_.push_back({p, now});
  }
  expire(now);
}

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& t) {
  t.field("time", &TrailRenderer::time).range(0, 60);
  t.field("start_width", &TrailRenderer::start_width);
  t.field("end_width", &TrailRenderer::end_width);
  t.field("color", &TrailRenderer::color);
  t.field("min_vertex_distance", &TrailRenderer::min_vertex_distance).range(0.001, 1000);
  t.field("offset", &TrailRenderer::offset);
  t.field("flat", &TrailRenderer::flat);
}

}  // namespace qe
