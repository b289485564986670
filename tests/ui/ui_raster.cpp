/*
 * Fills a float image with the background, then blends the list's quads onto it in list order, so
 * later quads cover earlier ones. A pixel is painted when its centre lies in one of a quad's two
 * triangles, whose corner weights also give the texture coordinate to sample. Window coordinates
 * start at the bottom left but rows are stored from the top, so the writing in quad() and the
 * reading in at() flip y alike and must change together.
 */
#include "ui_raster.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image_write.h>

namespace uitest {

using qe::Color;
using qe::Vec2;

namespace {

Color texel(const qe::Texture& t, int x, int y) {
  x = std::clamp(x, 0, t.width() - 1);
  y = std::clamp(y, 0, t.height() - 1);
  const uint8_t* p = &t.rgba()[(size_t(y) * size_t(t.width()) + size_t(x)) * size_t(t.texel_bytes())];
  if (t.format() == qe::TexelFormat::r8) return Color(p[0] / 255.0f, 0, 0, 1);  // as GL samples it
  if (t.format() == qe::TexelFormat::rg8) return Color(p[0] / 255.0f, p[1] / 255.0f, 0, 1);
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Texel centres sit at half coordinates, hence the 0.5 shift: at width 4, uv.x 0.5 gives fx 1.5,
// an even mix of texels 1 and 2. At uv.x 0, fx is -0.5 and floor gives -1, which texel() clamps to
// the edge; truncating to 0 would make the mix factor negative.
Color sample(const qe::Texture& t, Vec2 uv) {
  const float fx = uv.x * float(t.width()) - 0.5f, fy = uv.y * float(t.height()) - 0.5f;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float ax = fx - float(x0), ay = fy - float(y0);
  const Color top = glm::mix(texel(t, x0, y0), texel(t, x0 + 1, y0), ax);
  const Color bottom = glm::mix(texel(t, x0, y0 + 1), texel(t, x0 + 1, y0 + 1), ax);
  return glm::mix(top, bottom, ay);
}

float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Barycentric weights of `c` in the triangle, or false when it is outside.
bool weights(const Vec2 p[3], Vec2 c, float w[3]) {
  // Signed, so dividing by it makes inside weights positive for either winding.
  const float area = cross(p[1] - p[0], p[2] - p[0]);
  if (std::abs(area) < 1e-9f) return false;
  w[0] = cross(p[1] - c, p[2] - c) / area;
  w[1] = cross(p[2] - c, p[0] - c) / area;
  w[2] = 1.0f - w[0] - w[1];
  // Slack for rounding, so that a centre on the shared diagonal is not missed by both triangles.
  const float eps = -1e-5f;
  return w[0] >= eps && w[1] >= eps && w[2] >= eps;
}

// Both triangles of a quad, each pixel blended once (a shared diagonal is not drawn twice).
// An outlined glyph's quad: the outline (the page's green) in its colour, then the glyph (red) over it, as
// one colour and alpha (the renderer's outlined glyph program).
Color outlined(const qe::UiQuad& q, Vec2 uv) {
  const Color t = sample(*q.texture, uv);
  const float clear = 1 - q.outline.a * t.g;
  const float fill = q.color.a * t.r;
  const float alpha = 1 - (1 - fill) * clear;
  // Divided by alpha because quad() multiplies the colour by alpha again when blending; the floor
  // avoids 0/0 where nothing covers.
  const qe::Vec3 rgb =
      (qe::Vec3(q.outline) * (1 - clear) * (1 - fill) + qe::Vec3(q.color) * fill) / std::max(alpha, 1e-6f);
  return Color(rgb, alpha);
}

void quad(RasterImage& img, const qe::UiQuad& q) {
  const Vec2 a[3] = {q.p0, q.p1, q.p2}, ua[3] = {q.uv0, q.uv1, q.uv2};
  const Vec2 b[3] = {q.p0, q.p2, q.p3}, ub[3] = {q.uv0, q.uv2, q.uv3};
  float x0 = std::min({q.p0.x, q.p1.x, q.p2.x, q.p3.x}), x1 = std::max({q.p0.x, q.p1.x, q.p2.x, q.p3.x});
  float y0 = std::min({q.p0.y, q.p1.y, q.p2.y, q.p3.y}), y1 = std::max({q.p0.y, q.p1.y, q.p2.y, q.p3.y});
  // A clip width of zero or less means no clipping.
  if (q.clip.z > 0) {
    x0 = std::max(x0, q.clip.x), x1 = std::min(x1, q.clip.x + q.clip.z);
    y0 = std::max(y0, q.clip.y), y1 = std::min(y1, q.clip.y + q.clip.w);
  }
  const int ix0 = std::max(0, int(std::floor(x0))), ix1 = std::min(img.width - 1, int(std::ceil(x1)));
  const int iy0 = std::max(0, int(std::floor(y0))), iy1 = std::min(img.height - 1, int(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      const Vec2 c(float(x) + 0.5f, float(y) + 0.5f);
      // Half-open, so upright quads meeting at an edge never both paint a centre on it: edges 10
      // and 12 paint pixels 10 and 11.
      if (c.x < x0 || c.x >= x1 || c.y < y0 || c.y >= y1) continue;
      float w[3];
      Vec2 uv;
      if (weights(a, c, w))
        uv = ua[0] * w[0] + ua[1] * w[1] + ua[2] * w[2];
      else if (weights(b, c, w))
        uv = ub[0] * w[0] + ub[1] * w[1] + ub[2] * w[2];
      else
        continue;
      Color src = q.color;
      if (q.texture && q.alpha_only && q.outline.a > 0) {
        src = outlined(q, uv);
      } else if (q.texture) {
        const Color t = sample(*q.texture, uv);
        if (q.alpha_only)
          src.a *= t.r;
        else
          src *= t;
      }
      float* d = &img.rgba[(size_t(img.height - 1 - y) * size_t(img.width) + size_t(x)) * 4];
      for (int i = 0; i < 3; ++i) d[i] = src[i] * src.a + d[i] * (1 - src.a);
      d[3] = src.a + d[3] * (1 - src.a);
    }
}

}  // namespace

// The pixel must lie inside the image; nothing is clamped here.
Color RasterImage::at(int x, int y) const {
  const float* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
  return Color(p[0], p[1], p[2], p[3]);
}

RasterImage rasterize(const qe::UiDrawList& list, int width, int height, Color background) {
  RasterImage img;
  img.width = width;
  img.height = height;
  img.rgba.resize(size_t(width) * size_t(height) * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4)
    for (int c = 0; c < 4; ++c) img.rgba[i + size_t(c)] = background[c];
  for (const qe::UiQuad& q : list.quads) quad(img, q);
  return img;
}

bool write_png(const RasterImage& img, const std::filesystem::path& path) {
  // Clamped before scaling, since a value outside 0..1 would wrap in a byte; 0.5 becomes 128.
  std::vector<uint8_t> bytes(img.rgba.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = uint8_t(std::lround(std::clamp(img.rgba[i], 0.0f, 1.0f) * 255.0f));
  return stbi_write_png(path.string().c_str(), img.width, img.height, 4, bytes.data(), img.width * 4) != 0;
}

}  // namespace uitest
