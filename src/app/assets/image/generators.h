#pragma once
// The painters behind make_image, one family per source file.

#include <span>

#include "canvas.h"

namespace quillane::imggen {

constexpr int kBallSkins = 16;  // 0 is the default ball, 1..15 are sold in the shop
constexpr int kThemes = 9;
constexpr int kWalls = 7;

Canvas ball_skin(int index);                        // 256x128 equirectangular
Canvas ball_picture(const Canvas& skin, int size);  // size x size, the ball lit and seen from the front
Canvas theme_surface(int theme, bool obstacle);     // 128x128 tileable; road when !obstacle
Canvas wall_texture(int index);                     // 128x128 tileable
Canvas hazard_band();                               // 64x64 tileable: light and dark diagonal stripes
Canvas diamond_texture();                           // 64x64
Canvas blob_shadow();                               // 128x128
Canvas white_texture();                             // 4x4
Canvas rounded_panel(float radius);                 // 128x128
Canvas round_panel();                               // 128x128
Canvas app_icon(int size);                          // size x size

struct NamedIcon {
  const char* name;
  Canvas (*paint)();
};
std::span<const NamedIcon> icons();  // 128x128 each

}  // namespace quillane::imggen
