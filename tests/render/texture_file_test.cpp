/*
 * Writes damaged and valid PNG files into a temporary folder and loads them through
 * load_png_texture. A failed load still yields a texture, the magenta checker, and puts its reason
 * in the world's log, so the first test checks both pixels and log text. The second sends known
 * pixels through write_png and back to show that size, row order and all four channels survive.
 */
#include <fstream>

#include "platform/render/texture_file.h"
#include "render_test_support.h"

namespace qe {
namespace {

bool is_missing_checker(const Texture& t) {
  const auto& p = t.rgba();
  return t.width() == 8 && t.height() == 8 && p[0] == 255 && p[1] == 0 && p[2] == 255 && p[3] == 255;
}

TEST(TextureFile, BadFilesFallBackToTheMagentaCheckerWithAMessage) {
  test::RenderWorld rw;  // the messages reach the world's log
  const auto dir = test::temp_dir();
  std::ofstream(dir / "broken.png") << "this is not an image";
  std::ofstream(dir / "empty.png");
  // A real PNG whose header claims 100000 pixels across: refused before any pixel memory is asked for.
  ASSERT_TRUE(write_png(dir / "wide.png", 1, 1, {1, 2, 3, 4}));
  {
    std::fstream f(dir / "wide.png", std::ios::in | std::ios::out | std::ios::binary);
    // The PNG signature takes 8 bytes and the chunk's length and type take 4 each, so the width
    // starts at byte 16.
    f.seekp(16);  // the width in the IHDR chunk, big-endian
    // 0x000186a0 is 100000. The explicit count is needed because the first byte is zero and would
    // end a C string.
    f.write("\x00\x01\x86\xa0", 4);
  }
  struct Case {
    std::filesystem::path file;
    const char* why;
  } cases[] = {{dir / "nothing-here.png", "no such file"},
               {dir / "broken.png", "not a PNG file"},
               {dir / "empty.png", "cannot be read"},
               {dir / "wide.png", "100000 x 1 pixels, larger than 8192"},
               {dir, "no such file"}};
  for (const Case& c : cases) {
    auto t = load_png_texture(c.file);
    ASSERT_TRUE(t) << c.file;
    EXPECT_TRUE(is_missing_checker(*t)) << c.file;
    bool logged = false;
    for (const std::string& line : rw.world->log().since(0))
      logged |= line.find(c.file.string()) != std::string::npos && line.find(c.why) != std::string::npos;
    EXPECT_TRUE(logged) << "no message naming " << c.file << " and '" << c.why << "'";
  }
}

TEST(TextureFile, WrittenPngsLoadBackPixelForPixel) {
  const int w = 3, h = 2;
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i)
    px.insert(px.end(), {uint8_t(i * 40), uint8_t(255 - i * 30), 7, uint8_t(100 + i)});
  const auto file = test::temp_dir() / "sub" / "roundtrip.png";
  ASSERT_TRUE(write_png(file, w, h, px));
  auto t = load_png_texture(file);
  EXPECT_EQ(t->width(), w);
  EXPECT_EQ(t->height(), h);
  EXPECT_EQ(t->rgba(), px);  // row 0 stays the top row
  EXPECT_EQ(t->name(), "roundtrip");

  // px holds 6 pixels, 24 bytes, while 4 x 4 needs 64.
  EXPECT_FALSE(write_png(test::temp_dir() / "short.png", 4, 4, px)) << "too few pixels for the size";
}

}  // namespace
}  // namespace qe
