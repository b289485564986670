#pragma once
// The UI's small pictures (icons, the round and rounded panels) in one shared texture, so that the quads of
// a screen's pictures draw together instead of one draw a picture.
//
// Each sprite's texels are copied into the atlas with a gutter of one texel round them holding what
// bilinear filtering read past the sprite's edges before: its far side for a repeating texture, its edge
// texels for a clamped one. Samples inside the sprite then read the same texels as from its own texture.
// The UI samples level 0 only, so the atlas has no mipmaps.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace qe {

// Packs the sprites that show a whole RGBA texture with bilinear filtering into one texture at most
// `max_width` texels wide and points them at their place in it (their nine-slice borders are kept); the
// others are left as they are. Null when fewer than two could be packed (nothing is changed then). The
// sprites' own textures are not touched.
std::shared_ptr<Texture> pack_sprites(const std::vector<std::shared_ptr<Sprite>>& sprites, std::string name,
                                      int max_width = 1024);

}  // namespace qe
