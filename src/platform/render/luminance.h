#pragma once
// How bright a colour looks: the relative luminance of an sRGB colour (0 black to 1 white) and the contrast
// ratio between two of them (1 to 21), as screen readability is usually measured. A surface is judged by the
// mean luminance of its texture times its tint, which is what the shaders draw before lighting.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/image.h"

namespace qe {

// What the questions below read of a texture's pixels: their mean colour and how many pixels hold each value
// of each channel (a texture's mean luminance under any tint is then 768 terms, however large it is).
struct PixelSummary {
  Color mean{1};
  std::array<std::array<uint32_t, 256>, 3> count{};
  uint32_t pixels = 0;
};
// Sums RGBA pixels once; any thread may do it (where the pixels are painted).
PixelSummary summarize_pixels(const std::vector<uint8_t>& rgba);
// From now on the questions about `texture`, while its pixels stay as they are, read `summary` (made from
// those pixels) instead of summing a quarter of a million pixels in the frame that asks: a new theme's
// colours cost nothing in the frame a run's scene loads. Main thread.
void keep_summary(const Texture& texture, std::shared_ptr<const PixelSummary> summary);

float relative_luminance(const Color& c);
float contrast_ratio(float luminance_a, float luminance_b);
// The mean luminance of the texture's pixels times `tint` (a null texture is plain white).
float mean_luminance(const Texture* texture, const Color& tint = Color(1));
// The texture's mean colour (white for no texture).
Color mean_color(const Texture* texture);
// The largest factor k in 0..1 for which `texture` tinted by tint * k has a mean luminance of at most
// `luminance`. An answer found once (here or by a ScaleSearch) is remembered for the texture's pixels.
float scale_to_luminance(const Texture* texture, const Color& tint, float luminance);

// scale_to_luminance worked out a look at a time, in the spare moments of frames: the same answer, which is
// then remembered, so that the frame that needs it finds it known.
class ScaleSearch {
 public:
  ScaleSearch(const Texture* texture, const Color& tint, float luminance);
  // One look at the texture's mean luminance under a tint; true once the answer is known.
  bool step();
  bool done() const { return done_; }
  float result() const { return lo_; }

 private:
  PixelSummary h_;
  uint64_t id_ = 0, version_ = 0;
  Color tint_;
  float luminance_;
  float lo_ = 0, hi_ = 1;
  int looks_ = 0;
  bool done_ = false;
};

}  // namespace qe
