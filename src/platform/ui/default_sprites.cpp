/*
 * Paints the toolkit's sprites in memory as four-byte texels and adds them to the asset table. The
 * colour is white throughout; the rounded shapes exist only in the alpha channel.
 */
#include "platform/ui/default_sprites.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace qe {

std::shared_ptr<Sprite> make_white_sprite() {
  auto s = std::make_shared<Sprite>();
  s->texture = std::make_shared<Texture>(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255), "ui_white");
  s->texture->mipmaps = false;
  s->texture->repeat = false;
  s->name = "ui_white";
  return s;
}

std::shared_ptr<Sprite> make_rounded_sprite(int radius) {
  // The smallest result is therefore 4 x 4 texels, for a radius of 1 or less.
  radius = std::max(radius, 1);
  // Two texels of straight edge between the corners: the part nine-slicing stretches.
  const int size = 2 * radius + 2;
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4, 255);
  const float r = float(radius), half = float(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Signed distance from the texel centre to the rounded rectangle's edge (negative inside).
      const float qx = std::abs(float(x) + 0.5f - half) - (half - r);
      const float qy = std::abs(float(y) + 0.5f - half) - (half - r);
      // Distance beyond the inner box that the corner circles are centred on. For radius 32 that
      // box reaches 1 texel from the middle, so the corner texel has qx = qy = 31.5 and lies about
      // 44.5 away.
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      const float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
      // Fades over one texel: a centre on the edge gets 0.5, and one half a texel inside gets 1.
      // The corner texel above has d of about 12.5 and gets 0.
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      // Only the fourth byte, alpha, is written; the other three stay 255.
      px[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(std::lround(coverage * 255.0f));
    }
  auto s = std::make_shared<Sprite>();
  const std::string name = "ui_rounded_" + std::to_string(radius);
  s->texture = std::make_shared<Texture>(size, size, std::move(px), name);
  s->texture->repeat = false;
  s->texture->mipmaps = false;
  // A border equal to the radius keeps each whole corner out of the stretched part.
  s->border = Vec4(float(radius));
  s->name = name;
  return s;
}

void register_ui_assets(Assets& assets) {
  assets.add<Sprite>("ui_white", make_white_sprite());
  // Radius 32 makes a 66 x 66 texture, and radius 64 makes one of 130 x 130.
  assets.add<Sprite>("ui_rounded", make_rounded_sprite(32));
  assets.add<Sprite>("ui_rounded_large", make_rounded_sprite(64));
}

}  // namespace qe
