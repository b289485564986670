/*
 * Hands out one reference-counted Bullet shape per rounded size. A request tries the recently used
 * entries by exact size, then the map by rounded key. Releasing only lowers the count; trimming
 * frees unused shapes later. Each shape's user pointer leads back to its map entry.
 */
#include "platform/physics/shape_cache.h"

#include <cmath>

#include "platform/physics/convert.h"

namespace qe::detail {

namespace {
// Sizes closer than a tenth of a millimetre share a shape.
int32_t quantise(float v) {
  // 0.5 and 0.50004 both give 5000, so they share a key.
  return int32_t(std::lround(double(v) * 1e4));
}
constexpr size_t kMaxUnused = 64;
}  // namespace

size_t ShapeCache::KeyHash::operator()(const Key& k) const {
  size_t h = size_t(k.kind);
  for (int32_t v : {k.a, k.b, k.c}) h = h * 1000003u ^ size_t(uint32_t(v));
  return h;
}

btCollisionShape* ShapeCache::box(const Vec3& half) {
  for (const RecentBox& r : recent_boxes_)
    if (r.entry && r.half == half) return take(*r.entry);
  btCollisionShape* shape = acquire({0, quantise(half.x), quantise(half.y), quantise(half.z)}, half);
  recent_boxes_[next_recent_] = {half, static_cast<Entry*>(shape->getUserPointer())};
  next_recent_ = (next_recent_ + 1) % kRecentBoxes;
  return shape;
}

btCollisionShape* ShapeCache::sphere(float radius) {
  if (last_sphere_ && radius == last_radius_) return take(*last_sphere_);
  btCollisionShape* shape = acquire({1, quantise(radius), 0, 0}, Vec3(radius));
  last_sphere_ = static_cast<Entry*>(shape->getUserPointer());
  last_radius_ = radius;
  return shape;
}

btCollisionShape* ShapeCache::take(Entry& e) {
  if (e.refs == 0) --unused_;
  ++e.refs;
  return e.shape.get();
}

// The first size asked for under a key makes the shape; later ones get it as it is.
btCollisionShape* ShapeCache::acquire(const Key& key, const Vec3& dims) {
  auto [it, fresh] = entries_.try_emplace(key);
  Entry& e = it->second;
  if (fresh) {
    if (key.kind == 0)
      e.shape = std::make_unique<btBoxShape>(to_bt(dims));
    else
      e.shape = std::make_unique<btSphereShape>(dims.x);
    e.shape->setUserPointer(&e);
    // Not through take: a new entry was never counted in unused_, which could wrap below zero.
    ++e.refs;
    return e.shape.get();
  }
  return take(e);
}

void ShapeCache::release(btCollisionShape* shape) {
  if (!shape) return;
  auto* e = static_cast<Entry*>(shape->getUserPointer());
  if (--e->refs == 0) ++unused_;
}

void ShapeCache::trim() {
  // With 64 unused nothing goes; with 65 all 65 do.
  if (unused_ <= kMaxUnused) return;
  // The shortcuts may point at entries about to be erased.
  last_sphere_ = nullptr;
  for (RecentBox& r : recent_boxes_) r = RecentBox{};
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->second.refs == 0 ? entries_.erase(it) : std::next(it);
  unused_ = 0;
}

}  // namespace qe::detail
