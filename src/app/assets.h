#pragma once
// Every asset the game uses, made in code at start-up: meshes, shaders, images (each as a texture and as a
// sprite of the same name), sounds. The pixels and samples are made on worker threads while the window opens;
// the images no screen shows before the player leaves the home screen wait until then (LaterImages).
#include <future>
#include <memory>
#include <vector>

#include "app/assets/image/image_assets.h"
#include "app/assets/sound/sound_assets.h"
#include "platform/core/assets.h"
#include "platform/render/image.h"
#include "platform/render/luminance.h"

namespace quillane {

struct GeneratedAssets {
  std::vector<Image> images;
  // Parallel to `images`: the sums of the pixels of the ones the game reads the colour of (else null).
  std::vector<std::shared_ptr<const qe::PixelSummary>> summaries;
  std::vector<PcmClip> sounds;
  std::vector<LaterImage> later;  // not painted yet
};

// Starts making every image and sound but the later ones (up to four threads).
std::future<GeneratedAssets> generate_assets_async();
// Paints the named images on this thread and up to three more, in the order of the names.
std::vector<Image> paint_images(const std::vector<std::string>& names);
// Adds them, and the built-in meshes, shaders and materials, to the asset table (main thread). The later
// images get their textures and sprites now, at their size but with no pixels yet: the textures are
// returned, for LaterImages to paint.
std::vector<std::shared_ptr<qe::Texture>> add_generated_assets(qe::Assets& assets, GeneratedAssets&& made);

}  // namespace quillane
