#pragma once
// Every asset the game uses, made in code at start-up: meshes, shaders, images (each as a texture and as a
// sprite of the same name), sounds. The pixels and samples are made on worker threads while the window opens.
#include <future>
#include <vector>

#include "app/assets/image/image_assets.h"
#include "app/assets/sound/sound_assets.h"
#include "platform/core/assets.h"

namespace quillane {

struct GeneratedAssets {
  std::vector<Image> images;
  std::vector<PcmClip> sounds;
};

// Starts making every image and sound (two threads).
std::future<GeneratedAssets> generate_assets_async();
// Adds them, and the built-in meshes, shaders and materials, to the asset table (main thread).
void add_generated_assets(qe::Assets& assets, GeneratedAssets&& made);

}  // namespace quillane
