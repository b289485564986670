#pragma once
// Wall textures: one of the wall images is drawn each time the run scene loads, independently of the theme,
// and put on the scene's own wall objects. The wall blocks the sweeper lays later wear the same image through
// WallColor.
#include <memory>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/scene/component.h"
#include "platform/scene/not_copied.h"

namespace quillane {

class ColorManager : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<ColorManager>& t);
  static constexpr int kWallTextures = 7;
  // The most recently created one; WallColor reads its draw.
  static qe::Ref<ColorManager> Instance;

  std::shared_ptr<qe::Shader> shader;
  std::vector<std::shared_ptr<qe::Texture>> texture;
  std::vector<qe::ObjectRef> Wall;

  void awake() override;
  void start() override;

  bool drawn() const { return drawn_; }
  int drawn_index() const { return position; }
  // The drawn wall image (null before the draw or when the list is too short).
  std::shared_ptr<qe::Texture> drawn_texture() const;

 private:
  // A copy draws afresh.
  qe::NotCopied<qe::Ref<qe::MeshRenderer>> renderer;
  qe::NotCopied<int> position;
  qe::NotCopied<bool> drawn_;
};

// A wall block laid during the run: wears the wall image the scene's ColorManager drew. With no ColorManager
// it keeps the look its renderer was given.
class WallColor : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<WallColor>& t);
  std::shared_ptr<qe::Shader> shader;
  void start() override;
  // A wall made ahead of its spawn finds its renderer then: a scene's first fill dresses 659 in one frame.
  void prepare_ahead();

 private:
  qe::MeshRenderer* renderer() const;
  // The renderer found ahead and where it stood among the object's components.
  qe::NotCopied<qe::Ref<qe::MeshRenderer>> found_;
  qe::NotCopied<size_t> found_at_;
};

}  // namespace quillane
