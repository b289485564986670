/*
 * Keeps a pool of points moving: emit() fills it up to capacity and then overwrites slots in turn
 * from next_, while update() ages and moves the points and packs the survivors at the front.
 */
#include "platform/render/particles.h"

#include <algorithm>

#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace qe {

void Particles::awake() {
  points_.reserve(size_t(std::max(capacity, 1)));
}

void Particles::emit(const Vec3& position, const Vec3& velocity, const Color& color, float size, float life) {
  if (capacity <= 0 || life <= 0) return;
  const Point p{position, velocity, color, size, life, 0};
  if (points_.size() < size_t(capacity)) {
    points_.push_back(p);
    return;
  }
  points_[next_ % points_.size()] = p;
  next_ = (next_ + 1) % points_.size();
}

void Particles::update() {
  const float dt = time().delta();
  if (dt <= 0) return;
  // Clamped at zero: drag 1 over 0.02 s keeps 0.98 of the velocity, but drag 100 would give -1 and
  // turn the point round.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  size_t alive = 0;
  for (Point& p : points_) {
    p.age += dt;
    if (p.age >= p.life) continue;
    p.velocity = p.velocity * keep + gravity * dt;
    p.position += p.velocity * dt;
    // alive never passes the slot being read, so this overwrites only points already handled.
    points_[alive++] = p;
  }
  points_.resize(alive);
  if (next_ >= alive) next_ = 0;
}

void Particles::describe(TypeBuilder<Particles>& t) {
  t.field("capacity", &Particles::capacity).range(0, 4096);
  t.field("gravity", &Particles::gravity);
  t.field("drag", &Particles::drag).range(0, 100);
  t.field("stretch", &Particles::stretch).range(0, 10);
}

}  // namespace qe
