// What the themes read of their images: a texture's sums kept from where it was painted, and the tint scale
// worked out a look at a time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/luminance.h"

namespace qe {
namespace {

std::vector<uint8_t> light_pixels(int n, uint8_t seed) {
  std::vector<uint8_t> px;
  for (int i = 0; i < n; ++i) {
    px.push_back(uint8_t(160 + (i * 37 + seed) % 90));
    px.push_back(uint8_t(120 + (i * 53 + seed) % 120));
    px.push_back(uint8_t(90 + (i * 71 + seed) % 150));
    px.push_back(255);
  }
  return px;
}

TEST(Luminance, ASummaryKeptForATextureIsReadUntilItsPixelsChange) {
  Texture t(16, 16, light_pixels(256, 1));
  const Color summed = mean_color(&t);
  EXPECT_EQ(summarize_pixels(t.rgba()).mean, summed) << "the same sums, wherever they are made";
  // A summary of other pixels, kept for this texture, is what the questions read...
  auto other = std::make_shared<PixelSummary>(summarize_pixels(light_pixels(256, 90)));
  keep_summary(t, other);
  EXPECT_EQ(mean_color(&t), other->mean);
  Texture painted_so(16, 16, light_pixels(256, 90));
  EXPECT_EQ(mean_luminance(&t), mean_luminance(&painted_so));
  // ...until the pixels change: then they are summed again.
  t.set_pixels(16, 16, light_pixels(256, 1));
  EXPECT_EQ(mean_color(&t), summed);
}

TEST(Luminance, AScaleWorkedOutALookAtATimeIsTheScaleWorkedOutAtOnceAndIsThenKnown) {
  const Color tint(1.0f, 0.6f, 0.3f, 1);
  for (float target : {0.1f, 0.02f, 0.9f}) {
    SCOPED_TRACE(target);
    Texture a(16, 16, light_pixels(256, uint8_t(target * 100)));
    Texture b(16, 16, a.rgba());  // the same pixels, nothing known of them
    ScaleSearch search(&a, tint, target);
    int looks = 0;
    while (!search.step()) ++looks;
    EXPECT_LE(looks, 24);
    EXPECT_EQ(search.result(), scale_to_luminance(&b, tint, target));
    EXPECT_TRUE(ScaleSearch(&a, tint, target).done()) << "remembered for the texture";
    EXPECT_FALSE(ScaleSearch(&a, Color(0.5f, 1, 1, 1), target).done()) << "but only for that tint";
  }
}

}  // namespace
}  // namespace qe
