/*
 * Checks the painted images by measuring their pixels, not by comparing them with stored pictures,
 * and then checks the PNG writer. The ImageAssets fixture paints every listed image once, and its
 * tests read that shared map through a few helpers for single pixels, lightness and the difference
 * between two lines. The PngWriter tests each work in a folder of their own and read the files
 * back with stb_image, so the writer is judged by a separate decoder.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#ifdef QUILLANE_STB_READ_INLINE
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#endif
#include <stb/stb_image.h>

#include "image_assets.h"

namespace quillane {
namespace {

// Channels are held as int, so tests can subtract them or add a margin without wrapping at 255.
struct Rgba {
  int r, g, b, a;
};

// Rows run one after another with four bytes a pixel: in an image 4 wide, pixel (2, 1) starts at
// byte (1 * 4 + 2) * 4 = 24. Nothing checks the range, so x and y must lie inside the image.
Rgba pixel(const Image& img, int x, int y) {
  const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool starts_with(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// CIE L* of the image's mean colour, the lightness a player sees from a distance.
double mean_lightness(const Image& img) {
  // The channels are averaged as stored, and the mean is then made linear, weighted into luminance
  // and turned into L*, from 0 for black to 100 for white. A mid grey of 0.5 gives a luminance of
  // about 0.214 and a lightness of about 53. Alpha is ignored, and the image must not be empty.
  double sum[3] = {0, 0, 0};
  for (size_t i = 0; i < img.rgba.size(); i += 4)
    for (int k = 0; k < 3; ++k) sum[k] += img.rgba[i + size_t(k)] / 255.0;
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  const double n = double(img.rgba.size() / 4);
  const double y = 0.2126 * linear(sum[0] / n) + 0.7152 * linear(sum[1] / n) + 0.0722 * linear(sum[2] / n);
  return y > 0.008856 ? 116 * std::cbrt(y) - 16 : 903.3 * y;
}

// Mean absolute channel difference between column a and column b (or rows, when !columns).
double line_difference(const Image& img, int a, int b, bool columns) {
  const int n = columns ? img.height : img.width;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const Rgba p = columns ? pixel(img, a, i) : pixel(img, i, a);
    const Rgba q = columns ? pixel(img, b, i) : pixel(img, i, b);
    sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  // Three channels are summed for each of n pixels, so the result is in colour levels from 0 to
  // 255, whatever the image's size. Alpha does not count.
  return sum / (3.0 * n);
}

// The size every image must have, by name.
std::map<std::string, std::pair<int, int>> expected_sizes() {
  // Written out by hand, apart from image_names(), so that an image added or dropped there fails
  // until this table agrees. It holds 81 names.
  std::map<std::string, std::pair<int, int>> sizes;
  sizes["ball_default"] = {256, 128};
  for (int i = 1; i <= 15; ++i) sizes["ball_" + std::to_string(i)] = {256, 128};
  sizes["pic_ball_default"] = {256, 256};
  for (int i = 1; i <= 15; ++i) sizes["pic_ball_" + std::to_string(i)] = {256, 256};
  for (int i = 0; i <= 8; ++i) {
    sizes["theme_a_" + std::to_string(i)] = {128, 128};
    sizes["theme_b_" + std::to_string(i)] = {128, 128};
  }
  for (int i = 0; i <= 6; ++i) sizes["wall_" + std::to_string(i)] = {128, 128};
  sizes["diamond"] = {64, 64};
  sizes["hazard_band"] = {64, 64};
  sizes["blob_shadow"] = {128, 128};
  sizes["white"] = {4, 4};
  for (const char* icon : {"play", "shop", "settings", "exit", "rate", "diamond", "sound_on", "sound_off",
                           "restart", "home", "video", "share", "back", "balls", "trophy", "pause", "more"})
    sizes[std::string("icon_") + icon] = {128, 128};
  for (const char* ui : {"ui_panel", "ui_button", "ui_round"}) sizes[ui] = {128, 128};
  return sizes;
}

// Every image, made once for the whole suite.
class ImageAssets : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the fixture, which is why the map has to
  // be static. A repeated name would overwrite its earlier entry here unnoticed; the set in the
  // first test catches that.
  static void SetUpTestSuite() {
    for (const std::string& name : image_names()) images_[name] = make_image(name);
  }
  // at() throws for a name that was not painted, where operator[] would quietly add an empty
  // image.
  static const Image& image(const std::string& name) { return images_.at(name); }
  static std::map<std::string, Image> images_;
};
std::map<std::string, Image> ImageAssets::images_;

TEST_F(ImageAssets, EveryNameIsListedOnceAndHasItsSize) {
  const auto sizes = expected_sizes();
  const std::vector<std::string> names = image_names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "duplicate names";
  // With no duplicates, equal counts and every expected name found below, the list can hold no
  // extra name either.
  EXPECT_EQ(names.size(), sizes.size());
  for (const auto& [name, size] : sizes) {
    ASSERT_TRUE(images_.count(name)) << name << " is missing from image_names()";
    const Image& img = image(name);
    EXPECT_EQ(img.name, name);
    EXPECT_EQ(img.width, size.first) << name;
    EXPECT_EQ(img.height, size.second) << name;
    EXPECT_EQ(img.rgba.size(), size_t(img.width) * size_t(img.height) * 4) << name;
  }
}

TEST_F(ImageAssets, SurfaceTexturesAreFullyOpaque) {
  for (const auto& [name, img] : images_) {
    // Icons, interface pieces, ball pictures and the shadow need transparency and are passed over.
    // The ball skins stay in, since their names start with ball_ and not pic_.
    if (starts_with(name, "icon_") || starts_with(name, "ui_") || starts_with(name, "pic_") ||
        name == "blob_shadow")
      continue;
    for (size_t i = 3; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 255) << name << " byte " << i;
  }
}

TEST_F(ImageAssets, BallPicturesAreRoundBalls) {
  for (const auto& [name, img] : images_) {
    if (!starts_with(name, "pic_")) continue;
    EXPECT_EQ(pixel(img, 0, 0).a, 0) << name;
    EXPECT_EQ(pixel(img, 128, 128).a, 255) << name;
    // This point is 98 pixels from the centre both ways, about 139 in a straight line, so it lies
    // outside even the largest circle that fits, with radius 128.
    EXPECT_EQ(pixel(img, 30, 30).a, 0) << name << ": round, inside its square";
  }
}

TEST_F(ImageAssets, IconsAreShapesOnTransparentGround) {
  for (const auto& [name, img] : images_) {
    if (!starts_with(name, "icon_")) continue;
    for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}})
      EXPECT_EQ(pixel(img, x, y).a, 0) << name << " corner " << x << "," << y;
    // Solid pixels are counted in the middle 64 by 64 square, where 200 of 4096 is a low bar that
    // thin shapes can pass. Partly transparent ones are counted over the whole image, as edges may
    // lie anywhere.
    int opaque_centre = 0, partial = 0;
    for (int y = 32; y < 96; ++y)
      for (int x = 32; x < 96; ++x) opaque_centre += pixel(img, x, y).a == 255;
    for (size_t i = 3; i < img.rgba.size(); i += 4) partial += img.rgba[i] > 0 && img.rgba[i] < 255;
    EXPECT_GT(opaque_centre, 200) << name << " has no solid middle";
    EXPECT_GT(partial, 60) << name << " edges are not anti-aliased";
    // The gem is the one icon with colours of its own, so it is tested for its hue and left out of
    // the rule for white.
    if (name == "icon_diamond") {
      const Rgba c = pixel(img, 64, 64);
      EXPECT_GT(c.b, c.r + 60) << "the gem should be cyan-blue";
      EXPECT_GT(c.g, c.r + 40) << "the gem should be cyan-blue";
    } else {
      // The UI tints icons, so every pixel, even a transparent one, must be white.
      for (size_t i = 0; i < img.rgba.size(); i += 4)
        ASSERT_TRUE(img.rgba[i] == 255 && img.rgba[i + 1] == 255 && img.rgba[i + 2] == 255) << name;
    }
  }
}

TEST_F(ImageAssets, PanelsRunToTheBorderWithRoundedCorners) {
  for (const char* name : {"ui_panel", "ui_button"}) {
    const Image& img = image(name);
    EXPECT_EQ(pixel(img, 0, 0).a, 0) << name;
    EXPECT_EQ(pixel(img, 127, 127).a, 0) << name;
    // Nine-slice stretches the edge middles, so those must be solid.
    for (auto [x, y] : {std::pair{0, 64}, {127, 64}, {64, 0}, {64, 127}, {64, 64}})
      EXPECT_EQ(pixel(img, x, y).a, 255) << name << " at " << x << "," << y;
  }
  // The button's larger radius clears more of the corner.
  EXPECT_GT(pixel(image("ui_panel"), 10, 10).a, pixel(image("ui_button"), 10, 10).a);
  const Image& round = image("ui_round");
  EXPECT_EQ(pixel(round, 0, 0).a, 0);
  EXPECT_EQ(pixel(round, 64, 64).a, 255);
  // 46 pixels from the centre both ways is about 65 in a straight line, just outside a circle of
  // radius 64. A rounded square could still cover this point.
  EXPECT_EQ(pixel(round, 18, 18).a, 0) << "a circle, not a rounded square";
}

TEST_F(ImageAssets, BlobShadowFadesOutFromADarkCentre) {
  const Image& img = image("blob_shadow");
  EXPECT_GT(pixel(img, 64, 64).a, 140);
  EXPECT_EQ(pixel(img, 0, 0).a, 0);
  EXPECT_EQ(pixel(img, 0, 64).a, 0) << "the shadow must not be cut off by the image border";
  // Starts above any possible alpha, so the first sample passes. The walk goes from the centre to
  // the right edge, and the slack of 1 below allows for rounding.
  int previous = 256;
  for (int x = 64; x < 128; x += 4) {
    const Rgba p = pixel(img, x, 64);
    EXPECT_LE(p.a, previous + 1) << "alpha rises again at x=" << x;
    // The colour stays black throughout: the fading is in alpha alone.
    EXPECT_EQ(p.r + p.g + p.b, 0);
    previous = p.a;
  }
}

TEST_F(ImageAssets, WhiteIsPureWhite) {
  const Image& img = image("white");
  EXPECT_TRUE(std::all_of(img.rgba.begin(), img.rgba.end(), [](uint8_t v) { return v == 255; }));
}

TEST_F(ImageAssets, EveryObstacleStandsOutFromItsRoadByLightness) {
  for (int t = 0; t < 9; ++t) {
    // Road and obstacle of the same theme number are compared. With a road at 85, the obstacle may
    // be no lighter than 60.
    const double road = mean_lightness(image("theme_a_" + std::to_string(t)));
    const double block = mean_lightness(image("theme_b_" + std::to_string(t)));
    EXPECT_GE(road, 80) << "theme " << t << ": roads are light";
    EXPECT_GE(road - block, 25) << "theme " << t << ": obstacle too close to the road";
  }
}

TEST_F(ImageAssets, TilesAndBallSkinsWrapWithoutASeam) {
  // Across the wrap, neighbouring pixels may differ no more than neighbours inside the image.
  for (const auto& [name, img] : images_) {
    const bool ball = starts_with(name, "ball_");
    // Only images that repeat are checked. The plain diamond texture is named in full, as it
    // shares no prefix with the others.
    if (!ball && !starts_with(name, "theme_") && !starts_with(name, "wall_") && name != "diamond") continue;
    for (bool columns : {true, false}) {
      if (ball && !columns) continue;  // skins wrap around in u only
      const int n = columns ? img.width : img.height;
      double worst_inside = 0;
      // Finds the largest step between neighbouring lines within the image, which sets the limit
      // for the wrap. In a tile 128 wide that is 127 pairs, and then column 127 is held against
      // column 0, with one level of slack.
      for (int i = 0; i + 1 < n; ++i)
        worst_inside = std::max(worst_inside, line_difference(img, i, i + 1, columns));
      EXPECT_LE(line_difference(img, n - 1, 0, columns), worst_inside + 1.0)
          << name << (columns ? " left/right" : " top/bottom") << " seam";
    }
  }
}

TEST_F(ImageAssets, ShopSkinsAndThemesAreAllDifferent) {
  // Averages the difference over all bytes, alpha included, so two opaque images score a quarter
  // lower than their colours alone would. Both must have the same size, which holds within each
  // group.
  auto distance = [](const Image& a, const Image& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / double(a.rgba.size());
  };
  // The groups are ball skins, obstacles, roads and ball pictures, in that order. The limits in
  // least go by the same index, so the two must be changed together.
  std::vector<std::string> groups[4];
  for (const std::string& name : image_names()) {
    if (starts_with(name, "ball_")) groups[0].push_back(name);
    if (starts_with(name, "pic_")) groups[3].push_back(name);
    if (starts_with(name, "theme_b_")) groups[1].push_back(name);
    if (starts_with(name, "theme_a_")) groups[2].push_back(name);
  }
  // Roads are calm by design, so they only need to differ less.
  const double least[4] = {10.0, 10.0, 5.0, 10.0};
  // Compares each pair once: 16 skins make 120 pairs.
  for (int g = 0; g < 4; ++g)
    for (size_t i = 0; i < groups[g].size(); ++i)
      for (size_t j = i + 1; j < groups[g].size(); ++j)
        EXPECT_GT(distance(image(groups[g][i]), image(groups[g][j])), least[g])
            << groups[g][i] << " vs " << groups[g][j];
}

// Paints a few images a second time and compares them with the suite's copies, so state left over
// from painting the others in between would show.
TEST_F(ImageAssets, PaintingIsDeterministic) {
  for (const char* name : {"ball_4", "ball_8", "theme_a_7", "wall_4", "diamond", "icon_settings"})
    EXPECT_EQ(make_image(name).rgba, image(name).rgba) << name;
}

// The start-up paints the images in groups on several threads: the same set, the same bytes.
TEST_F(ImageAssets, GroupsHoldEveryImageOnceAndPaintTheSameBytes) {
  // A multiset keeps repeats, so an image placed in two groups makes the final comparison fail
  // instead of vanishing.
  std::multiset<std::string> grouped;
  for (const std::vector<std::string>& group : image_groups()) {
    const std::vector<Image> made = make_image_group(group);
    // Must stop the test on a mismatch, because the loop below indexes made by the group's
    // positions.
    ASSERT_EQ(made.size(), group.size());
    for (size_t i = 0; i < group.size(); ++i) {
      grouped.insert(group[i]);
      EXPECT_EQ(made[i].name, group[i]);
      EXPECT_EQ(made[i].rgba, image(group[i]).rgba) << group[i];
    }
  }
  const std::vector<std::string> names = image_names();
  EXPECT_EQ(grouped, std::multiset<std::string>(names.begin(), names.end()));
  // A ball's skin and its picture share a group, so the skin is painted once for both.
  const auto groups = image_groups();
  // The match is exact, order included: the skin comes first, then its picture, and nothing else
  // is in the group.
  EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [](const std::vector<std::string>& g) {
    return g == std::vector<std::string>{"ball_7", "pic_ball_7"};
  }));
}

// Most of these names miss by little: a number one past the last, a capital letter, a trailing
// space. Lookup must be exact, and the name asked for is kept in the image.
TEST(ImageFallback, UnknownNamesGiveTheCheckerAndKeepTheName) {
  for (const char* name :
       {"", "nope", "ball_16", "pic_ball_16", "theme_a_9", "wall_7", "Icon_play", "icon_play "}) {
    const Image img = make_image(name);
    EXPECT_EQ(img.name, name);
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 2);
    ASSERT_EQ(img.rgba.size(), 16u);
    const uint8_t magenta[4] = {255, 0, 255, 255}, black[4] = {0, 0, 0, 255};
    for (int i = 0; i < 4; ++i) {
      // Pixels 0 and 3 are the top left and bottom right of the 2 by 2 image, so magenta lies on
      // one diagonal and black on the other.
      const uint8_t* want = (i == 0 || i == 3) ? magenta : black;
      EXPECT_TRUE(std::equal(want, want + 4, &img.rgba[size_t(i) * 4])) << name << " pixel " << i;
    }
  }
}

class PngWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the folder name, which keeps the tests of this fixture out of
    // each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("quillane_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left under the same name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static Image load(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, so the bytes can be compared directly
    // with an Image.
    uint8_t* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    Image img{file.stem().string(), w, h, {}};
    // A file that cannot be read leaves rgba empty, and the caller's comparison fails in place of
    // a crash.
    if (data) img.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return img;
  }

  std::filesystem::path dir_;
};

TEST_F(PngWriter, WritesAFileThatReadsBackPixelForPixel) {
  for (const char* name : {"icon_diamond", "ball_default", "white"}) {
    const Image img = make_image(name);
    const auto file = dir_ / (std::string(name) + ".png");
    ASSERT_TRUE(write_png(img, file)) << name;
    const Image back = load(file);
    EXPECT_EQ(back.width, img.width);
    EXPECT_EQ(back.height, img.height);
    EXPECT_EQ(back.rgba, img.rgba) << name << " changed on the way through the file";
  }
  // Checks that the name used while writing is gone once the finished file is in place.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "white.png.part")) << "temporary file left behind";
}

TEST_F(PngWriter, RefusesBadImagesAndKeepsTheOldFile) {
  const auto file = dir_ / "keep.png";
  const Image good = make_image("white");
  ASSERT_TRUE(write_png(good, file));
  // The white image is 4 by 4, so it needs 64 bytes; this copy has 63 and must be refused before a
  // reader runs past its end.
  Image short_data = good;
  short_data.name = "short data";
  short_data.rgba.pop_back();
  Image negative = good;
  negative.name = "negative width";
  negative.width = -4;
  const Image empty{"empty", 0, 0, {}};
  for (const Image& bad : {short_data, negative, empty}) EXPECT_FALSE(write_png(bad, file)) << bad.name;
  // The refusals must come before the target is touched, as all three bad images were aimed at the
  // good file.
  EXPECT_EQ(load(file).rgba, good.rgba) << "a refused write damaged the existing file";
}

// The writer does not create missing folders; it returns false and leaves that to the caller.
TEST_F(PngWriter, ReportsAFolderThatDoesNotExist) {
  EXPECT_FALSE(write_png(make_image("white"), dir_ / "no" / "such" / "folder" / "white.png"));
}

}  // namespace
}  // namespace quillane
