#include "platform/render/flat_regions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qe {

namespace {
constexpr size_t kMostAnswers = 4096;  // past this many the answers start again (textures come and go)
}

size_t FlatRegions::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<uint64_t>()(k.texture) ^ (std::hash<uint64_t>()(k.version) << 1);
  for (int v : {k.x0, k.y0, k.x1, k.y1}) h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

std::optional<Color> FlatRegions::colour_of(const Texture& t, Vec2 uv0, Vec2 uv1) {
  const int w = t.width(), h = t.height();
  if (w <= 0 || h <= 0 || t.rgba().size() < size_t(w) * size_t(h) * 4) return std::nullopt;
  // The texels bilinear filtering reads for samples anywhere in the rectangle (nearest reads fewer of them).
  auto first = [](float a, int n) { return int(std::floor(a * float(n) - 0.5f)); };
  int x0 = first(std::min(uv0.x, uv1.x), w), x1 = first(std::max(uv0.x, uv1.x), w) + 1;
  int y0 = first(std::min(uv0.y, uv1.y), h), y1 = first(std::max(uv0.y, uv1.y), h) + 1;
  if (t.repeat) {
    // Past an edge the samples wrap round to the far side: only a rectangle inside the texture is looked at.
    if (x0 < 0 || y0 < 0 || x1 >= w || y1 >= h) return std::nullopt;
  } else {
    x0 = std::clamp(x0, 0, w - 1), x1 = std::clamp(x1, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1), y1 = std::clamp(y1, 0, h - 1);
  }
  const Key key{t.id(), t.version(), x0, y0, x1, y1};
  auto it = answers_.find(key);
  if (it == answers_.end()) {
    if (answers_.size() >= kMostAnswers) answers_.clear();
    const uint8_t* px = t.rgba().data();
    uint32_t texel = 0;
    std::memcpy(&texel, px + (size_t(y0) * size_t(w) + size_t(x0)) * 4, 4);
    uint32_t answer = texel;
    for (int y = y0; y <= y1 && answer != kNotFlat; ++y)
      for (int x = x0; x <= x1; ++x) {
        uint32_t other = 0;
        std::memcpy(&other, px + (size_t(y) * size_t(w) + size_t(x)) * 4, 4);
        if (other != texel) {
          answer = kNotFlat;
          break;
        }
      }
    // A texel with no alpha is left to the texture path (it would read as "not flat" here).
    it = answers_.emplace(key, answer).first;
  }
  if (it->second == kNotFlat) return std::nullopt;
  uint8_t c[4];
  std::memcpy(c, &it->second, 4);
  return Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

}  // namespace qe
