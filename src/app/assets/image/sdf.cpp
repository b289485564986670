/*
 * Holds the longer distance functions and the set-up of Arc and Star, whose constructors do the
 * trigonometry once so that the calls for each pixel avoid it. Star uses its corner list for the
 * general polygon case and folds the plane in five when it has five points.
 */
#include "sdf.h"

namespace quillane::imggen {

// Keeps the smallest squared distance to an edge and takes one root at the end. Needs at least one
// vertex, and no two neighbours may coincide, since the edge length is a divisor.
float polygon(glm::vec2 p, std::span<const glm::vec2> v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    // An edge counts as crossed when p.y lies in its half-open height range, so a shared vertex is
    // not counted twice. An odd number of crossings leaves the sign negative, meaning inside.
    const bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
  }
  return s * std::sqrt(d);
}

Arc::Arc(glm::vec2 c, float r, float a0, float sweep, float hw)
    : c_(c),
      mid_(std::cos(a0 + sweep / 2), std::sin(a0 + sweep / 2)),
      aperture_(std::sin(sweep / 2), std::cos(sweep / 2)),
      r_(r),
      hw_(hw) {}

Star::Star(glm::vec2 c, float outer, float ratio, float rotation, int points)
    : count_(size_t(std::clamp(points, 3, 8)) * 2),
      c_(c),
      turn_(std::cos(rotation), std::sin(rotation)),
      outer_(outer),
      ratio_(ratio) {
  const float step = 3.14159265f / float(count_ / 2);
  for (int i = 0; i < int(count_); ++i) {
    // The quarter turn back points corner 0 up, as y grows downwards; even corners are tips, odd
    // ones notches.
    const float a = rotation - 1.5707963f + float(i) * step;
    const float r = (i % 2 == 0) ? outer : outer * ratio;
    corners_[size_t(i)] = c + r * glm::vec2(std::cos(a), std::sin(a));
  }
  inner_ = 1e9f;
  for (size_t i = 0; i < count_; ++i)
    inner_ = std::min(inner_, segment(c, corners_[i], corners_[(i + 1) % count_]));
}

float Star::five(glm::vec2 p) const {
  // Into the star's own frame, y up, then mirror onto the upper point's right half.
  glm::vec2 q = p - c_;
  q = glm::vec2(turn_.x * q.x + turn_.y * q.y, -(-turn_.y * q.x + turn_.x * q.y));
  const glm::vec2 k1(0.809016994f, -0.587785252f), k2(-k1.x, k1.y);
  q.x = std::abs(q.x);
  // Each step reflects q only if it lies beyond that mirror line.
  q -= 2.f * std::max(glm::dot(k1, q), 0.f) * k1;
  q -= 2.f * std::max(glm::dot(k2, q), 0.f) * k2;
  q.x = std::abs(q.x);
  q.y -= outer_;
  // ba runs from tip to notch for an outer radius of 1, hence h goes up to outer_ rather than 1.
  const glm::vec2 ba = ratio_ * glm::vec2(-k1.y, k1.x) - glm::vec2(0, 1);
  const float h = std::clamp(glm::dot(q, ba) / glm::dot(ba, ba), 0.f, outer_);
  const float d = glm::length(q - ba * h);
  return q.y * ba.x - q.x * ba.y < 0.f ? -d : d;
}

}  // namespace quillane::imggen
