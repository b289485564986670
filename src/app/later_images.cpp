/*
 * Holds the waiting textures until a scene other than home becomes active, then paints them in one
 * batch and lets go of them.
 */
#include "app/later_images.h"

#include "app/assets.h"

namespace quillane {

LaterImages::LaterImages(qe::World& w, std::vector<std::shared_ptr<qe::Texture>> textures, int home_scene)
    : world_(w), textures_(std::move(textures)), home_scene_(home_scene) {}

void LaterImages::on_scene_switched() {
  if (world_.active_scene_index() != home_scene_) paint();
}

void LaterImages::paint() {
  if (textures_.empty()) return;
  std::vector<std::string> names;
  for (const auto& t : textures_) names.push_back(t->name());
  std::vector<Image> made = paint_images(names);
  // Pictures and textures are paired by index, so this relies on paint_images keeping the order of
  // the names.
  for (size_t i = 0; i < made.size(); ++i)
    textures_[i]->set_pixels(made[i].width, made[i].height, std::move(made[i].rgba));
  textures_.clear();
}

}  // namespace quillane
