/*
 * Copies vectors and quaternions component by component, with no change of axes, units or sign.
 */
#pragma once
// Internal: glm <-> Bullet value conversions.
#include <btBulletDynamicsCommon.h>

#include "platform/core/types.h"

namespace qe::detail {

inline btVector3 to_bt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 to_vec(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion to_bt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
// Quat's constructor takes w first, whereas btQuaternion's takes it last.
inline Quat to_quat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace qe::detail
