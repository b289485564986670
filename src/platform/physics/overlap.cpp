#include "platform/physics/overlap.h"

#include <cmath>

namespace qe::detail {

namespace {

bool sphere_sphere(const PlacedShape& a, const PlacedShape& b) {
  const btScalar r = a.radius + b.radius;
  return (a.pose.getOrigin() - b.pose.getOrigin()).length2() < r * r;
}

bool box_sphere(const PlacedShape& box, const PlacedShape& s) {
  const btVector3 local = box.pose.invXform(s.pose.getOrigin());
  btVector3 d(0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    const btScalar v = std::abs(local[i]) - box.half[i];
    if (v > 0) d[i] = v;
  }
  return d.length2() < s.radius * s.radius;
}

bool unrotated(const btMatrix3x3& m) {
  return m[0][0] == 1 && m[1][1] == 1 && m[2][2] == 1 && m[0][1] == 0 && m[0][2] == 0 && m[1][2] == 0;
}

// The separating axis test for two oriented boxes: the 3 + 3 face normals and the 9 edge cross products. Road
// pieces, walls and the sweeper are not rotated: two such boxes need only the three world axes.
bool box_box(const PlacedShape& a, const PlacedShape& b) {
  if (unrotated(a.pose.getBasis()) && unrotated(b.pose.getBasis())) {
    const btVector3 d = b.pose.getOrigin() - a.pose.getOrigin();
    for (int i = 0; i < 3; ++i)
      if (std::abs(d[i]) >= a.half[i] + b.half[i]) return false;
    return true;
  }
  const btMatrix3x3& ra = a.pose.getBasis();
  const btMatrix3x3 r = ra.transposeTimes(b.pose.getBasis());          // b's axes in a's frame
  const btVector3 t = (b.pose.getOrigin() - a.pose.getOrigin()) * ra;  // b's centre in a's frame
  constexpr btScalar eps = 1e-6f;  // keeps near-parallel edges from making a zero axis look separating
  btScalar ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ar[i][j] = std::abs(r[i][j]) + eps;
  const btVector3& ea = a.half;
  const btVector3& eb = b.half;
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) >= ea[i] + eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2]) return false;
  for (int j = 0; j < 3; ++j) {
    const btScalar proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(proj) >= ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j] + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      const btScalar reach =
          ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j] + eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      if (dist >= reach) return false;
    }
  }
  return true;
}

}  // namespace

PlacedShape place(const btCollisionShape& shape, const btTransform& pose) {
  PlacedShape p;
  p.pose = pose;
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    p.sphere = true;
    p.radius = static_cast<const btSphereShape&>(shape).getRadius();
  } else {
    p.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
  }
  return p;
}

bool overlaps(const PlacedShape& a, const PlacedShape& b) {
  if (a.sphere && b.sphere) return sphere_sphere(a, b);
  if (a.sphere) return box_sphere(b, a);
  if (b.sphere) return box_sphere(a, b);
  return box_box(a, b);
}

}  // namespace qe::detail
