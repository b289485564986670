/*
 * Maps a ball's picture to the texture the ball wears, using the sprite's name.
 */
#include "economy/ball_pictures.h"

#include <string>
#include <string_view>

#include "platform/scene/world.h"

namespace quillane {

std::shared_ptr<qe::Texture> skin_of(const std::shared_ptr<qe::Sprite>& picture) {
  if (!picture) return nullptr;
  constexpr std::string_view kPrefix = "pic_";
  // Without a texture of that name, the picture's own texture is returned below.
  if (std::string_view(picture->name).starts_with(kPrefix))
    if (auto skin = qe::world().assets().find<qe::Texture>(picture->name.substr(kPrefix.size()))) return skin;
  return picture->texture;
}

}  // namespace quillane
