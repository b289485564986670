// The UI's pictures packed into one texture: every texel bilinear filtering can read about a packed sprite
// (its own and one past each edge) is the one it read from the sprite's own texture, and sprites the atlas
// cannot stand for are left as they were.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/sprite_atlas.h"

namespace {

using qe::Sprite;
using qe::Texture;
using qe::Vec4;

// w x h texels, each holding its own colour (texel i: bytes i, i >> 8, seed, 255 - seed).
std::shared_ptr<Sprite> numbered(int w, int h, uint8_t seed, bool repeat, Vec4 border = Vec4(0)) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i)
    px.insert(px.end(), {uint8_t(i), uint8_t(i >> 8), seed, uint8_t(255 - seed)});
  auto s = std::make_shared<Sprite>();
  s->texture = std::make_shared<Texture>(w, h, std::move(px));
  s->texture->repeat = repeat;
  s->border = border;
  return s;
}

uint32_t texel(const Texture& t, int x, int y) {
  uint32_t v = 0;
  std::memcpy(&v, &t.rgba()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4], 4);
  return v;
}

TEST(SpriteAtlas, ReadsAboutEachSpriteWhatItsOwnTextureGave) {
  // Narrow enough that the four go on two shelves; a repeating and a clamped texture, a nine-slice.
  const std::vector<std::shared_ptr<Sprite>> sprites = {numbered(5, 3, 1, true), numbered(4, 6, 2, false),
                                                        numbered(6, 6, 3, true, Vec4(2, 1, 2, 1)),
                                                        numbered(1, 1, 4, false)};
  std::vector<std::shared_ptr<Texture>> own;
  for (const auto& s : sprites) own.push_back(s->texture);
  const std::shared_ptr<Texture> atlas = qe::pack_sprites(sprites, "pictures", 16);
  ASSERT_TRUE(atlas);
  EXPECT_LE(atlas->width(), 16);
  EXPECT_FALSE(atlas->repeat);
  EXPECT_FALSE(atlas->mipmaps);
  EXPECT_TRUE(atlas->linear);
  EXPECT_EQ(sprites[2]->border, Vec4(2, 1, 2, 1));
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = *sprites[i];
    const Texture& t = *own[i];
    ASSERT_EQ(s.texture, atlas);
    ASSERT_EQ(s.rect.z, t.width());
    ASSERT_EQ(s.rect.w, t.height());
    for (int y = -1; y <= t.height(); ++y)
      for (int x = -1; x <= t.width(); ++x) {
        const int ox = t.repeat ? (x + t.width()) % t.width() : std::clamp(x, 0, t.width() - 1);
        const int oy = t.repeat ? (y + t.height()) % t.height() : std::clamp(y, 0, t.height() - 1);
        EXPECT_EQ(texel(*atlas, int(s.rect.x) + x, int(s.rect.y) + y), texel(t, ox, oy))
            << "sprite " << i << " at " << x << ", " << y;
      }
  }
}

TEST(SpriteAtlas, LeavesAloneWhatItCannotStandFor) {
  auto part = numbered(8, 8, 1, true);
  part->rect = Vec4(2, 2, 4, 4);  // its neighbours' texels are read at its edges
  auto nearest = numbered(4, 4, 2, true);
  nearest->texture->linear = false;
  auto coverage = std::make_shared<Sprite>();
  coverage->texture = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(4, 9), "", qe::TexelFormat::r8);
  auto unpainted = std::make_shared<Sprite>();
  unpainted->texture = std::make_shared<Texture>(4, 4, std::vector<uint8_t>{});
  auto too_wide = numbered(20, 2, 3, true);
  const std::vector<std::shared_ptr<Sprite>> left = {part, nearest, coverage, unpainted, too_wide, nullptr};
  std::vector<std::shared_ptr<Texture>> before;
  for (const auto& s : left) before.push_back(s ? s->texture : nullptr);

  auto a = numbered(3, 3, 4, true), b = numbered(2, 2, 5, false);
  std::vector<std::shared_ptr<Sprite>> all = left;
  all.insert(all.end(), {a, b, a});  // the same sprite twice is packed once
  const auto atlas = qe::pack_sprites(all, "pictures", 16);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->width(), 3 + 2 + 2 * 2);
  EXPECT_EQ(a->texture, atlas);
  EXPECT_EQ(b->texture, atlas);
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i]) {
      EXPECT_EQ(left[i]->texture, before[i]) << "sprite " << i;
    }
  }
  EXPECT_EQ(part->rect, Vec4(2, 2, 4, 4));

  // One picture alone gains nothing from an atlas: no atlas, and the sprite keeps its texture.
  auto alone = numbered(3, 3, 6, true);
  const auto own = alone->texture;
  EXPECT_FALSE(qe::pack_sprites({alone, part}, "pictures"));
  EXPECT_EQ(alone->texture, own);
  EXPECT_EQ(alone->rect, Vec4(0));
}

}  // namespace
