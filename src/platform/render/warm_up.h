#pragma once
// A frame that draws one of every kind of thing the renderer draws: each mesh program with and without a
// texture, opaque and blended, a trail, and the UI's plain, textured and glyph quads. Drawn once before the
// first real frame (while the game's images are still being made), it makes the driver build its shader
// variants then rather than in the player's first frame: a software rasteriser spends tens of milliseconds on
// them.
#include <memory>
#include <vector>

#include "platform/render/frame_plan.h"
#include "platform/render/image.h"

namespace qe {

struct WarmUpFrame {
  FramePlan plan;
  // What the plan's batches point at; they must outlive the draw.
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Texture> surface, sprite, glyphs, outlined_glyphs;
};

WarmUpFrame make_warm_up_frame(int width, int height);

}  // namespace qe
