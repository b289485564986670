#pragma once
// Steers the ball across the road with the first finger's drag and dresses it in the chosen skin every frame.
#include <memory>

#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"

namespace quillane {

class Cube_Control : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Cube_Control>& t);
  float speedModifer = 0;  // world units of sideways movement per reference pixel of finger movement
  float sensitivity = 1;   // the player's steering sensitivity (the stored choice, read at the start)
  std::shared_ptr<qe::Texture> texture;
  std::shared_ptr<qe::Shader> shader;
  qe::Ref<qe::MeshRenderer> renderer;
  qe::Touch touch;

  static constexpr float kRoadHalfWidth = 9.88f;

  void start() override;
  void update() override;
};

}  // namespace quillane
