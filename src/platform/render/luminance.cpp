/*
 * Measures how bright a tinted texture looks, and finds how far a tint must be darkened to reach a
 * given luminance. Pixels are first reduced to per-channel counts, so later questions about
 * brightness run over the counts instead of the image. Three stores save repeated work: summaries
 * handed in from outside, a small per-thread list of mean colours, and finished scale answers. All
 * of them are keyed by texture id and version, so a change of pixels makes old entries miss
 * without any explicit clearing.
 */
#include "platform/render/luminance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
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

// A summary made from an earlier version counts as absent. The pointer stays good only until
// keep_summary replaces that texture's entry.
const PixelSummary* kept_summary(const Texture& t) {
  auto it = kept().find(t.id());
  return it != kept().end() && it->second.version == t.version() ? it->second.summary.get() : nullptr;
}

Histogram histogram(const Texture& t) {
  if (const PixelSummary* s = kept_summary(t)) return *s;
  return summarize_pixels(t.rgba());
}

// The tint multiplies the encoded value before linear() bends it, so the mean cannot be had by
// scaling an untinted result; each of the 256 values is converted under the tint and weighted by
// its count.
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
  // Leftover bytes that do not fill a whole pixel are ignored.
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      ++h.count[c][px[i + c]];
      sum[c] += px[i + c];
    }
    ++h.pixels;
  }
  if (h.pixels) {
    const double n = double(px.size() / 4) * 255.0;
    // This averages the encoded values, not linear light, so its relative_luminance generally
    // differs from mean_luminance.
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
  // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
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
  const Color mean = summarize_pixels(texture->rgba()).mean;
  // Once all 16 slots are used, the oldest entry is overwritten.
  known[next] = {texture->id(), texture->version(), mean};
  next = (next + 1) % kKept;
  return mean;
}

namespace {

// Answers of scale_to_luminance, by the texture's pixels, the tint and the luminance.
struct ScaleKey {
  uint64_t id, version;
  float r, g, b, luminance;
  bool operator<(const ScaleKey& o) const {
    return std::tie(id, version, r, g, b, luminance) < std::tie(o.id, o.version, o.r, o.g, o.b, o.luminance);
  }
};
std::map<ScaleKey, float>& scales_known() {
  static std::map<ScaleKey, float> known;
  return known;
}

}  // namespace

ScaleSearch::ScaleSearch(const Texture* texture, const Color& tint, float luminance)
    : tint_(tint), luminance_(luminance) {
  if (texture && !texture->rgba().empty()) {
    // The search works on its own copy of the counts, so it can span frames even if the texture
    // changes; the answer is filed under the version read here.
    h_ = histogram(*texture);
    id_ = texture->id();
    version_ = texture->version();
  } else {
    // One white pixel stands in for a missing texture, making the mean the tint's own luminance.
    for (auto& channel : h_.count) channel[255] = 1;
    h_.pixels = 1;
  }
  auto it = scales_known().find({id_, version_, tint.r, tint.g, tint.b, luminance});
  if (it != scales_known().end()) {
    lo_ = it->second;
    done_ = true;
  }
}

// The first look: the texture at full tint may already be dark enough; then 24 halvings of the range.
bool ScaleSearch::step() {
  if (done_) return true;
  auto at = [&](float k) { return mean_of(h_, Color(tint_.r * k, tint_.g * k, tint_.b * k, 1)); };
  if (looks_ == 0) {
    if (at(1.0f) <= luminance_) {
      lo_ = 1.0f;
      done_ = true;
    }
  } else {
    // Brightness never falls as k grows, so lo_ stays dark enough and hi_ too bright. For plain
    // white and a limit of 0.5, k = 0.5 gives about 0.21 and raises lo_; 0.75 gives about 0.52 and
    // lowers hi_.
    const float mid = 0.5f * (lo_ + hi_);
    (at(mid) <= luminance_ ? lo_ : hi_) = mid;
    // Look 0 tried full tint, so look 24 is the 24th halving.
    done_ = looks_ == 24;
  }
  ++looks_;
  if (done_) scales_known()[{id_, version_, tint_.r, tint_.g, tint_.b, luminance_}] = lo_;
  return done_;
}

float scale_to_luminance(const Texture* texture, const Color& tint, float luminance) {
  ScaleSearch search(texture, tint, luminance);
  while (!search.step()) {
  }
  return search.result();
}

}  // namespace qe
