#pragma once
// The float canvas every generator paints on, and the colour helpers they share.
// Coordinates are pixels with y down; a pixel's centre is at (x + 0.5, y + 0.5).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "image_assets.h"

namespace quillane::imggen {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265358979f;

// Pixels are straight alpha, sRGB-encoded values in 0..1. A canvas made without a fill starts
// undefined: its painter must cover every pixel (shade, shade_shape and the sphere painters do),
// which spares writing each image twice.
struct Canvas {
  int width = 0, height = 0;

  Canvas(int w, int h) : width(w), height(h), px_(new vec4[size_t(w) * size_t(h)]) {}
  Canvas(int w, int h, vec4 fill) : Canvas(w, h) { std::fill_n(px_.get(), size(), fill); }

  size_t size() const { return size_t(width) * size_t(height); }
  vec4& at(int x, int y) { return px_[size_t(y) * size_t(width) + size_t(x)]; }
  const vec4* row(int y) const { return &px_[size_t(y) * size_t(width)]; }

  // px = f(pixel centre) for every pixel.
  template <class F>
  void shade(F&& f) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) at(x, y) = f(vec2(float(x) + 0.5f, float(y) + 0.5f));
  }

 private:
  std::unique_ptr<vec4[]> px_;
};

// Anti-aliased coverage of a signed distance given in pixels (negative inside).
inline float coverage(float d) {
  return std::clamp(0.5f - d, 0.f, 1.f);
}

// Paints a shape given by its signed distance: px = paint(pixel centre, coverage). Blocks of
// 8x8 pixels far from the edge get coverage 0 or 1 without evaluating sdf per pixel, which needs
// sdf never to overstate the distance to the edge (true of exact shapes and their min/max).
template <class Sdf, class Paint>
void shade_shape(Canvas& c, Sdf&& sdf, Paint&& paint) {
  constexpr int kBlock = 8;
  constexpr float kReach = 0.7072f * kBlock + 1.f;
  for (int by = 0; by < c.height; by += kBlock)
    for (int bx = 0; bx < c.width; bx += kBlock) {
      const int ex = std::min(bx + kBlock, c.width), ey = std::min(by + kBlock, c.height);
      const float d = sdf(vec2(float(bx + ex) * 0.5f, float(by + ey) * 0.5f));
      const bool far = std::abs(d) > kReach;
      for (int y = by; y < ey; ++y)
        for (int x = bx; x < ex; ++x) {
          const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
          c.at(x, y) = paint(p, far ? (d < 0 ? 1.f : 0.f) : coverage(sdf(p)));
        }
    }
}

// Quantises to 8 bits with a dither below half a step: gradients lose their bands while exact
// 0 and 1 (transparent corners, pure white) stay exact.
Image to_image(const Canvas& c, std::string name);

// Straight-alpha "over" of a colour with opacity a onto dst.
inline vec4 over(vec4 dst, vec3 rgb, float a) {
  const float out_a = a + dst.a * (1.f - a);
  if (out_a <= 0.f) return vec4(rgb, 0.f);
  const vec3 out_rgb = (rgb * a + vec3(dst) * dst.a * (1.f - a)) / out_a;
  return vec4(out_rgb, out_a);
}

constexpr vec3 hex(uint32_t rgb) {
  constexpr float k = 1.f / 255.f;
  return vec3(float((rgb >> 16) & 0xff) * k, float((rgb >> 8) & 0xff) * k, float(rgb & 0xff) * k);
}

inline vec3 mix(vec3 a, vec3 b, float t) {
  return a + (b - a) * t;
}

// Lighter (k > 0) or darker (k < 0) version of c, keeping its hue.
inline vec3 shade_by(vec3 c, float k) {
  return k >= 0.f ? mix(c, vec3(1.f), k) : c * (1.f + k);
}

inline float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// Wraps v into [0, period): patterns built on it tile.
inline float wrap(float v, float period) {
  const float r = v - period * float(int(v / period));
  return r < 0.f ? r + period : r;
}

}  // namespace quillane::imggen
