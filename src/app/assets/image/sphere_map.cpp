/*
 * Tabulates the sine and cosine of each pixel row's latitude and column's longitude, and finds
 * which columns of a row a cap on the sphere can touch. near() in the header picks the rows, asks
 * row_span for each one's columns and wraps them into the image. Tangent supplies the flat axes
 * for drawing shapes there.
 */
#include "sphere_map.h"

namespace quillane::imggen {

SphereMap::SphereMap(int width, int height)
    : w_(width),
      h_(height),
      lat_(size_t(height)),
      lon_(size_t(width)),
      sin_lat_(size_t(height)),
      cos_lat_(size_t(height)),
      sin_lon_(size_t(width)),
      cos_lon_(size_t(width)) {
  for (int y = 0; y < h_; ++y) {
    const float lat = kPi / 2 - kPi * (float(y) + 0.5f) / float(h_);
    lat_[size_t(y)] = lat;
    sin_lat_[size_t(y)] = std::sin(lat);
    cos_lat_[size_t(y)] = std::cos(lat);
  }
  for (int x = 0; x < w_; ++x) {
    const float lon = 2 * kPi * (float(x) + 0.5f) / float(w_);
    lon_[size_t(x)] = lon;
    sin_lon_[size_t(x)] = std::sin(lon);
    cos_lon_[size_t(x)] = std::cos(lon);
  }
}

bool SphereMap::row_span(int y, float clat, float clon, float r, int& x0, int& x1) const {
  const float slat = sin_lat_[size_t(y)], clat_row = cos_lat_[size_t(y)];
  const float denom = clat_row * std::cos(clat);
  float dlon = kPi;
  // Close to a pole the divisor nears zero, so dlon stays at pi and the whole row is taken.
  if (denom > 1e-5f) {
    const float c = (std::cos(r) - slat * std::sin(clat)) / denom;
    // Even the cap centre's own longitude is farther than r from this row.
    if (c > 1.f) return false;
    if (c > -1.f) dlon = std::acos(c);
  }
  if (dlon >= kPi) {
    x0 = 0;
    x1 = w_ - 1;
    return true;
  }
  const float to_x = float(w_) / (2 * kPi);
  x0 = int(std::floor((clon - dlon) * to_x - 0.5f)) - 1;
  x1 = int(std::ceil((clon + dlon) * to_x - 0.5f)) + 1;
  // At most w_ columns, or near() would visit a pixel twice and stamp() would blend it twice.
  if (x1 - x0 >= w_) x1 = x0 + w_ - 1;
  return true;
}

Tangent::Tangent(vec3 centre, float spin, float row_angle)
    : c_(glm::normalize(centre)), scale_(1.f / row_angle) {
  // Near a pole the usual up is almost parallel to c_, and their cross product would be too short
  // to normalise.
  const vec3 up = std::abs(c_.y) < 0.99f ? vec3(0, 1, 0) : vec3(1, 0, 0);
  // a follows growing u (image x), b points south (image y), so shapes read as in 2D.
  const vec3 a = glm::normalize(glm::cross(c_, up));
  const vec3 b = glm::cross(c_, a);
  e1_ = a * std::cos(spin) + b * std::sin(spin);
  e2_ = b * std::cos(spin) - a * std::sin(spin);
}

vec3 fibonacci_point(int i, int n) {
  const float y = 1.f - 2.f * (float(i) + 0.5f) / float(n);
  const float r = std::sqrt(std::max(0.f, 1.f - y * y));
  const float phi = float(i) * 2.39996323f;
  return {r * std::cos(phi), y, r * std::sin(phi)};
}

}  // namespace quillane::imggen
