#include "platform/render/luminance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace qe {

namespace {

float linear(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

using Histogram = PixelSummary;

// The summaries kept for textures, by the texture's id, with the version of the pixels they were made from.
struct Kept {
  uint64_t version = 0;
  std::shared_ptr<const PixelSummary> summary;
};
std::unordered_map<uint64_t, Kept>& kept() {
  static std::unordered_map<uint64_t, Kept> table;
  return table;
}

const PixelSummary* kept_summary(const Texture& t) {
  auto it = kept().find(t.id());
  return it != kept().end() && it->second.version == t.version() ? it->second.summary.get() : nullptr;
}

Histogram histogram(const Texture& t) {
  if (const PixelSummary* s = kept_summary(t)) return *s;
  return summarize_pixels(t.rgba());
}

float mean_of(const Histogram& h, const Color& tint) {
  constexpr float weight[3] = {0.2126f, 0.7152f, 0.0722f};
  double sum = 0;
  for (size_t c = 0; c < 3; ++c) {
    double channel = 0;
    for (int v = 0; v < 256; ++v)
      if (h.count[c][size_t(v)])
        channel += double(h.count[c][size_t(v)]) * linear(float(v) / 255.0f * tint[int(c)]);
    sum += weight[c] * channel;
  }
  return h.pixels ? float(sum / h.pixels) : 0.0f;
}

}  // namespace

PixelSummary summarize_pixels(const std::vector<uint8_t>& px) {
  PixelSummary h;
  uint64_t sum[3] = {0, 0, 0};
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      ++h.count[c][px[i + c]];
      sum[c] += px[i + c];
    }
    ++h.pixels;
  }
  if (h.pixels) {
    const double n = double(px.size() / 4) * 255.0;
    h.mean = Color(float(double(sum[0]) / n), float(double(sum[1]) / n), float(double(sum[2]) / n), 1);
  }
  return h;
}

void keep_summary(const Texture& texture, std::shared_ptr<const PixelSummary> summary) {
  kept()[texture.id()] = {texture.version(), std::move(summary)};
}

float relative_luminance(const Color& c) {
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast_ratio(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

float mean_luminance(const Texture* texture, const Color& tint) {
  if (!texture || texture->rgba().empty()) return relative_luminance(tint);
  return mean_of(histogram(*texture), tint);
}

Color mean_color(const Texture* texture) {
  if (!texture || texture->rgba().empty()) return Color(1);
  if (const PixelSummary* s = kept_summary(*texture)) return s->mean;
  // Every road piece asks at its first frame for the mean of the same two theme images (a sum over a
  // quarter of a million pixels): each image is summed once per change of its pixels.
  struct Known {
    uint64_t id = 0, version = 0;
    Color color;
  };
  constexpr size_t kKept = 16;
  thread_local std::array<Known, kKept> known;
  thread_local size_t next = 0;
  for (const Known& k : known)
    if (k.id == texture->id() && k.version == texture->version()) return k.color;
  double sum[3] = {0, 0, 0};
  const auto& px = texture->rgba();
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) sum[c] += px[i + c];
  const double n = double(px.size() / 4) * 255.0;
  const Color mean(float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1);
  known[next] = {texture->id(), texture->version(), mean};
  next = (next + 1) % kKept;
  return mean;
}

float scale_to_luminance(const Texture* texture, const Color& tint, float luminance) {
  Histogram h;
  if (texture && !texture->rgba().empty()) {
    h = histogram(*texture);
  } else {
    for (auto& channel : h.count) channel[255] = 1;
    h.pixels = 1;
  }
  auto at = [&](float k) { return mean_of(h, Color(tint.r * k, tint.g * k, tint.b * k, 1)); };
  if (at(1.0f) <= luminance) return 1.0f;
  float lo = 0, hi = 1;
  for (int i = 0; i < 24; ++i) {
    const float mid = 0.5f * (lo + hi);
    (at(mid) <= luminance ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace qe
