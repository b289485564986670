#pragma once
// The UI's plane geometry: rectangles, and the affine maps (3x3, column vectors) that take an element's own
// space (reference pixels, origin at its pivot) to window pixels (origin bottom left).
#include <algorithm>
#include <cmath>

#include "platform/core/types.h"

namespace qe {

using Mat3 = glm::mat3;

struct UiRect {
  Vec2 min{0}, max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

inline Vec2 apply(const Mat3& m, Vec2 p) {
  const Vec3 r = m * Vec3(p, 1.0f);
  return Vec2(r.x, r.y);
}

inline Mat3 translate2d(Vec2 t) {
  Mat3 m(1.0f);
  m[2] = Vec3(t, 1.0f);
  return m;
}

inline Mat3 rotate2d(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  Mat3 m(1.0f);
  m[0] = Vec3(c, s, 0);
  m[1] = Vec3(-s, c, 0);
  return m;
}

inline Mat3 scale2d(Vec2 s) {
  Mat3 m(1.0f);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}

// Window pixels per reference pixel along the map's axes (the glyph size picks its atlas bucket from it).
inline float linear_scale(const Mat3& m) {
  return std::sqrt(std::abs(m[0][0] * m[1][1] - m[1][0] * m[0][1]));
}

// A map with no rotation or shear: quads can be snapped to whole pixels.
inline bool axis_aligned(const Mat3& m) {
  return m[0][1] == 0 && m[1][0] == 0;
}

// x, y, w, h rectangles in window pixels (scissor boxes).
inline Vec4 bounds_of(const Mat3& m, const UiRect& r) {
  const Vec2 a = apply(m, r.min), b = apply(m, {r.max.x, r.min.y}), c = apply(m, r.max),
             d = apply(m, {r.min.x, r.max.y});
  const Vec2 lo = glm::min(glm::min(a, b), glm::min(c, d)), hi = glm::max(glm::max(a, b), glm::max(c, d));
  return Vec4(lo, hi - lo);
}

inline Vec4 intersect_boxes(const Vec4& a, const Vec4& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return Vec4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

inline bool box_contains(const Vec4& b, Vec2 p) {
  return p.x >= b.x && p.x <= b.x + b.z && p.y >= b.y && p.y <= b.y + b.w;
}

}  // namespace qe
