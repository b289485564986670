#include "platform/ui/sprite_atlas.h"

#include <algorithm>
#include <cstring>

namespace qe {

namespace {

constexpr int kGutter = 1;  // bilinear filtering reads half a texel past a sample

bool packable(const Sprite& s) {
  const Texture* t = s.texture.get();
  if (!t || t->format() != TexelFormat::rgba8 || !t->linear || t->width() <= 0 || t->height() <= 0)
    return false;
  if (t->rgba().size() < size_t(t->width()) * size_t(t->height()) * 4) return false;
  // A sprite of part of its texture reads its neighbours' texels at its edges: left where it is.
  return s.rect.z <= 0 || s.rect.w <= 0 || s.rect == Vec4(0, 0, t->width(), t->height());
}

// The texel filtering reads at (x, y) of a texture, for x and y up to a gutter outside it.
const uint8_t* texel_at(const Texture& t, int x, int y) {
  const int w = t.width(), h = t.height();
  if (t.repeat) {
    x = (x % w + w) % w;
    y = (y % h + h) % h;
  } else {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
  }
  return &t.rgba()[(size_t(y) * size_t(w) + size_t(x)) * 4];
}

}  // namespace

std::shared_ptr<Texture> pack_sprites(const std::vector<std::shared_ptr<Sprite>>& sprites, std::string name,
                                      int max_width) {
  std::vector<Sprite*> taken;
  for (const std::shared_ptr<Sprite>& s : sprites)
    if (s && packable(*s) && s->texture->width() + 2 * kGutter <= max_width &&
        std::find(taken.begin(), taken.end(), s.get()) == taken.end())
      taken.push_back(s.get());
  if (taken.size() < 2) return nullptr;
  // Shelves, tallest first; equal heights keep the order given, so the same sprites pack the same way.
  std::stable_sort(taken.begin(), taken.end(), [](const Sprite* a, const Sprite* b) {
    return a->texture->height() > b->texture->height();
  });
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = 0, y = 0, shelf = 0, width = 0;
  for (const Sprite* s : taken) {
    const int w = s->texture->width() + 2 * kGutter, h = s->texture->height() + 2 * kGutter;
    if (x + w > max_width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    places.push_back({x, y});
    x += w;
    shelf = std::max(shelf, h);
    width = std::max(width, x);
  }
  const int height = y + shelf;
  std::vector<uint8_t> px(size_t(width) * size_t(height) * 4, 0);
  for (size_t i = 0; i < taken.size(); ++i) {
    const Texture& t = *taken[i]->texture;
    const int tw = t.width();
    for (int ty = -kGutter; ty < t.height() + kGutter; ++ty) {
      uint8_t* row =
          &px[(size_t(places[i].y + kGutter + ty) * size_t(width) + size_t(places[i].x + kGutter)) * 4];
      // The texels inside the sprite's width are its row (or the row filtering reads past its top and
      // bottom) as it is; only the gutter's columns need working out.
      std::memcpy(row, texel_at(t, 0, ty), size_t(tw) * 4);
      for (int g = 1; g <= kGutter; ++g) {
        std::memcpy(row - size_t(g) * 4, texel_at(t, -g, ty), 4);
        std::memcpy(row + size_t(tw + g - 1) * 4, texel_at(t, tw + g - 1, ty), 4);
      }
    }
  }
  auto atlas = std::make_shared<Texture>(width, height, std::move(px), std::move(name));
  atlas->repeat = false;
  atlas->linear = true;
  atlas->mipmaps = false;
  for (size_t i = 0; i < taken.size(); ++i) {
    Sprite& s = *taken[i];
    const Texture& t = *s.texture;
    s.rect = Vec4(places[i].x + kGutter, places[i].y + kGutter, t.width(), t.height());
    s.texture = atlas;
  }
  return atlas;
}

}  // namespace qe
