#pragma once
// Internal: collision shapes shared between colliders of the same size. A road is hundreds of boxes of a few
// sizes; sharing keeps creation cheap and memory flat.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>

#include "platform/core/types.h"

namespace qe::detail {

class ShapeCache {
 public:
  // A box of these half extents or a sphere of this radius (world units); each acquire needs a release.
  btCollisionShape* box(const Vec3& half_extents);
  btCollisionShape* sphere(float radius);
  void release(btCollisionShape* shape);
  // Frees shapes nobody uses beyond a small reserve (road pieces come and go). Call it only when no Bullet
  // object still points at a released shape.
  void trim();
  size_t size() const { return entries_.size(); }

 private:
  struct Key {
    int kind;
    int32_t a, b, c;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::unique_ptr<btCollisionShape> shape;
    int refs = 0;
  };
  btCollisionShape* acquire(const Key& key, const Vec3& dims);
  btCollisionShape* take(Entry& e);

  std::unordered_map<Key, Entry, KeyHash> entries_;
  size_t unused_ = 0;
  // The sphere last asked for: a burst's pieces all ask for the same one, one after the other.
  Entry* last_sphere_ = nullptr;
  float last_radius_ = 0;
  // The boxes last asked for, by their exact half extents: a stretch of walls asks for a few sizes hundreds
  // of times, and each look-up by the rounded key costs three roundings and a hash.
  struct RecentBox {
    Vec3 half{-1};
    Entry* entry = nullptr;
  };
  static constexpr size_t kRecentBoxes = 8;
  RecentBox recent_boxes_[kRecentBoxes];
  size_t next_recent_ = 0;
};

}  // namespace qe::detail
