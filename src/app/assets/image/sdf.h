#pragma once
// Signed distance functions in pixel units (negative inside). Shapes combine with min (union)
// and max(a, -b) (cut b out of a); coverage() in canvas.h turns the result into smooth edges.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

#include <glm/glm.hpp>

namespace quillane::imggen {

inline float circle(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}

// Box centred on c with half extents `half` and corner radius r.
inline float rounded_box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

inline float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h);
}

// A stroke of half width r with round caps.
inline float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  return segment(p, a, b) - r;
}

// Any simple polygon, either winding.
float polygon(glm::vec2 p, std::span<const glm::vec2> v);
inline float polygon(glm::vec2 p, std::initializer_list<glm::vec2> v) {
  return polygon(p, std::span<const glm::vec2>(v.begin(), v.size()));
}

// A round-capped stroke of half width hw along the circle (c, r), from angle a0 sweeping
// `sweep` radians. Angles follow atan2 in pixel space: 0 points right, positive turns
// clockwise on screen because y points down.
class Arc {
 public:
  Arc(glm::vec2 c, float r, float a0, float sweep, float hw);
  float operator()(glm::vec2 p) const {
    const glm::vec2 q = p - c_;
    // Fold onto the arc's axis of symmetry: x across it, y along its middle.
    const glm::vec2 l(std::abs(q.x * mid_.y - q.y * mid_.x), q.x * mid_.x + q.y * mid_.y);
    const float d = (aperture_.y * l.x > aperture_.x * l.y) ? glm::length(l - aperture_ * r_)
                                                            : std::abs(glm::length(l) - r_);
    return d - hw_;
  }

 private:
  glm::vec2 c_, mid_, aperture_;  // aperture_ = (sin, cos) of half the sweep
  float r_, hw_;
};

// A star of `points` points (at most 8), one straight up before rotation; inner radius is
// outer * ratio. Five-pointed stars, drawn by the dozen, fold the plane onto one point first.
class Star {
 public:
  Star(glm::vec2 c, float outer, float ratio, float rotation = 0.f, int points = 5);
  float operator()(glm::vec2 p) const {
    // Well outside the outer circle or well inside the inner one the exact answer is not
    // needed: a distance that understates the true one gives the same coverage.
    const float r = glm::length(p - c_);
    if (r > outer_ + 2.f) return r - outer_;
    if (r < inner_ - 2.f) return r - inner_;
    return count_ == 10 ? five(p) : polygon(p, std::span<const glm::vec2>(corners_.data(), count_));
  }

 private:
  float five(glm::vec2 p) const;

  std::array<glm::vec2, 16> corners_;
  size_t count_;
  glm::vec2 c_, turn_;           // turn_: cos and sin of the rotation
  float outer_, ratio_, inner_;  // inner_: the largest circle about c_ inside the star
};

inline float unite(float a, float b) {
  return std::min(a, b);
}
inline float cut(float a, float b) {
  return std::max(a, -b);
}

inline glm::vec2 rotate(glm::vec2 p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace quillane::imggen
