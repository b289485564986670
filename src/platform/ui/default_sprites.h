#pragma once
// Sprites the toolkit paints itself, so plain panels and buttons need no image from the game: a white sprite
// for flat panels, and white rounded rectangles with anti-aliased edges whose border is the corner radius
// (nine-slice: the corners keep their shape at any size). Each call makes new textures (they belong to one
// world's renderer).
#include <memory>

#include "platform/core/assets.h"
#include "platform/render/image.h"

namespace qe {

std::shared_ptr<Sprite> make_white_sprite();
std::shared_ptr<Sprite> make_rounded_sprite(int radius);

// Adds "ui_white", "ui_rounded" (radius 32 texels) and "ui_rounded_large" (radius 64) to the asset table.
void register_ui_assets(Assets& assets);

}  // namespace qe
