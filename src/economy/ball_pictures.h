#pragma once
// A ball is sold and chosen by its picture (a sprite of the ball as it looks rolling); the rolling ball wears
// the skin that picture was painted from. The picture of the skin texture "ball_3" is the sprite
// "pic_ball_3".
#include <memory>

#include "platform/render/image.h"

namespace quillane {

// The skin a ball picture shows; a sprite that is not a ball picture is its own skin.
std::shared_ptr<qe::Texture> skin_of(const std::shared_ptr<qe::Sprite>& picture);

}  // namespace quillane
