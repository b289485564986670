#pragma once
// Painting on a sphere stored as an equirectangular image: column x is the longitude (u goes
// once around), row 0 is the north pole and the last row the south pole. Patterns are laid out
// in 3D on the sphere, so nothing pinches at the poles and the u seam is invisible.
//
// Sizes on the sphere are measured in "rows": one row is the angle one pixel row spans
// (pi / height radians), so the 2D signed distance helpers and coverage() work unchanged.

#include <cmath>
#include <vector>

#include "canvas.h"

namespace quillane::imggen {

inline vec3 from_lat_lon(float lat, float lon) {
  return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

class SphereMap {
 public:
  SphereMap(int width, int height);

  int width() const { return w_; }
  int height() const { return h_; }
  float row_angle() const { return kPi / float(h_); }

  float latitude(int y) const { return lat_[size_t(y)]; }  // +pi/2 at the north pole
  float cos_latitude(int y) const { return cos_lat_[size_t(y)]; }
  float longitude(int x) const { return lon_[size_t(x)]; }  // 0 .. 2 pi along u

  // Unit direction through the centre of pixel (x, y); +y is the north pole.
  vec3 dir(int x, int y) const {
    return {cos_lat_[size_t(y)] * cos_lon_[size_t(x)], sin_lat_[size_t(y)],
            cos_lat_[size_t(y)] * sin_lon_[size_t(x)]};
  }

  // Calls f(x, y, dir) for each pixel whose direction lies within `rows` of `centre`.
  template <class F>
  void near(vec3 centre, float rows, F&& f) const;

 private:
  // Columns [x0, x1] (unwrapped) that a cap of angle r around (clat, clon) touches in row y.
  bool row_span(int y, float clat, float clon, float r, int& x0, int& x1) const;

  int w_, h_;
  std::vector<float> lat_, lon_, sin_lat_, cos_lat_, sin_lon_, cos_lon_;
};

// A flat frame touching the sphere at `centre`, for drawing 2D shapes there.
class Tangent {
 public:
  explicit Tangent(vec3 centre, float spin = 0.f, float row_angle = kPi / 128.f);
  // Gnomonic coordinates of d in rows; only meaningful for d in the centre's hemisphere.
  vec2 local(vec3 d) const {
    const float z = glm::dot(d, c_);
    return vec2(glm::dot(d, e1_), glm::dot(d, e2_)) * (scale_ / z);
  }

 private:
  vec3 c_, e1_, e2_;
  float scale_;
};

// A slowly varying field over the sphere, worked out every `step` pixels and interpolated in
// between: for smooth noise this looks the same at a fraction of the cost.
template <class T>
class CoarseField {
 public:
  template <class F>
  CoarseField(const SphereMap& map, int step, F&& f)
      : cw_(map.width() / step), ch_(map.height() / step), v_(size_t(cw_) * size_t(ch_)) {
    for (int j = 0; j < ch_; ++j)
      for (int i = 0; i < cw_; ++i) {
        const float lat = kPi / 2 - kPi * (float(j) + 0.5f) / float(ch_);
        const float lon = 2 * kPi * (float(i) + 0.5f) / float(cw_);
        v_[size_t(j) * size_t(cw_) + size_t(i)] = f(from_lat_lon(lat, lon));
      }
    // Where each fine column and row falls between coarse samples, worked out once.
    for (int x = 0; x < map.width(); ++x) {
      const float u = (float(x) + 0.5f) / float(step) - 0.5f;
      const int i0 = int(u + 1.f) - 1;
      cols_.push_back({i0 < 0 ? i0 + cw_ : i0, i0 + 1 == cw_ ? 0 : i0 + 1, u - float(i0)});
    }
    for (int y = 0; y < map.height(); ++y) {
      const float v = (float(y) + 0.5f) / float(step) - 0.5f;
      const int j0 = std::clamp(int(v + 1.f) - 1, 0, ch_ - 1);
      rows_.push_back({j0, std::min(j0 + 1, ch_ - 1), std::clamp(v - float(j0), 0.f, 1.f)});
    }
  }

  T at(int x, int y) const {
    const Span& c = cols_[size_t(x)];
    const Span& r = rows_[size_t(y)];
    const T* row0 = &v_[size_t(r.a) * size_t(cw_)];
    const T* row1 = &v_[size_t(r.b) * size_t(cw_)];
    const T top = row0[c.a] + (row0[c.b] - row0[c.a]) * c.t;
    const T bottom = row1[c.a] + (row1[c.b] - row1[c.a]) * c.t;
    return top + (bottom - top) * r.t;
  }

 private:
  struct Span {
    int a, b;
    float t;
  };
  int cw_, ch_;
  std::vector<T> v_;
  std::vector<Span> cols_, rows_;
};

// The i-th of n points spread evenly over the sphere.
vec3 fibonacci_point(int i, int n);

// Paints one shape laid on the sphere: sdf gets tangent-plane coordinates in rows and returns a
// signed distance in rows; `reach` (rows) bounds the shape around its centre.
template <class Sdf>
void stamp(Canvas& canvas, const SphereMap& map, const Tangent& frame, vec3 centre, float reach, Sdf&& sdf,
           vec3 colour, float alpha = 1.f) {
  map.near(centre, reach, [&](int x, int y, vec3 d) {
    if (glm::dot(d, centre) <= 0.1f) return;
    const float a = coverage(sdf(frame.local(d))) * alpha;
    if (a > 0.f) canvas.at(x, y) = over(canvas.at(x, y), colour, a);
  });
}

template <class F>
void SphereMap::near(vec3 centre, float rows, F&& f) const {
  const float r = (rows + 1.5f) * row_angle();
  const float clat = std::asin(std::clamp(centre.y, -1.f, 1.f));
  const float clon = std::atan2(centre.z, centre.x);
  const int y0 = std::max(0, int(std::floor((kPi / 2 - (clat + r)) / kPi * float(h_))));
  const int y1 = std::min(h_ - 1, int(std::ceil((kPi / 2 - (clat - r)) / kPi * float(h_))));
  for (int y = y0; y <= y1; ++y) {
    int x0, x1;
    if (!row_span(y, clat, clon, r, x0, x1)) continue;
    for (int x = x0; x <= x1; ++x) {
      const int wx = ((x % w_) + w_) % w_;
      f(wx, y, dir(wx, y));
    }
  }
}

}  // namespace quillane::imggen
