#pragma once
// The images the start-up leaves for later (images_for_later: the ball pictures of the shop and the my-balls
// screen). Their textures are in the asset table from the start, at their size but with no pixels, and no
// screen draws them while the player is on the home screen; the first load of any other scene paints them
// all, before the new scene's objects wake. Leaving them out of the start-up shortens the cold start, and a
// player who only runs never holds them in memory.
#include <memory>
#include <vector>

#include "platform/render/image.h"
#include "platform/scene/world.h"

namespace quillane {

class LaterImages : public qe::Subsystem {
 public:
  LaterImages(qe::World& w, std::vector<std::shared_ptr<qe::Texture>> textures, int home_scene);
  void on_scene_switched() override;
  // Paints whatever is still waiting (a no-op once done).
  void paint();
  bool waiting() const { return !textures_.empty(); }

 private:
  qe::World& world_;
  std::vector<std::shared_ptr<qe::Texture>> textures_;
  int home_scene_;
};

}  // namespace quillane
