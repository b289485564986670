#pragma once
// Every asset the game uses, made in code at start-up: meshes, shaders, images (each as a texture and as a sprite
// of the same name), sounds.
#include "platform/core/assets.h"

namespace quillane {

void add_generated_assets(qe::Assets& assets);

}  // namespace quillane
