#pragma once
// Surfaces that wear the theme. Color1 wears the theme's first image, Color2 its second, both dressed once
// before the first frame; OPsticlescolor wears the one the coin flip chose and dresses again every frame, so
// a change of the choice shows at once, tinted dark so that deadly parts stand out in every theme. Each needs
// a renderer on its own object and a ColorManager1 in the scene.
#include <memory>

#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/scene/component.h"
#include "platform/scene/not_copied.h"

namespace quillane {

class Color1 : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Color1>& t);
  std::shared_ptr<qe::Shader> shader;
  Color1() = default;
  Color1(const Color1& o) : Component(o), shader(o.shader) {}
  void start() override;

 private:
  qe::Ref<qe::MeshRenderer> renderer;
};

class Color2 : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Color2>& t);
  std::shared_ptr<qe::Shader> shader;
  Color2() = default;
  Color2(const Color2& o) : Component(o), shader(o.shader) {}
  void start() override;

 private:
  qe::Ref<qe::MeshRenderer> renderer;
};

class OPsticlescolor : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<OPsticlescolor>& t);
  std::shared_ptr<qe::Shader> shader;
  void start() override;
  void update() override;

 private:
  qe::NotCopied<qe::Ref<qe::MeshRenderer>> renderer;  // found again by a copy
};

// The striped band round the foot of a deadly block: the hazard stripes in the theme's obstacle colour, dark
// enough to stand out from the road. Its stripes keep one width whatever the band's size.
class HazardBand : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<HazardBand>& t);
  std::shared_ptr<qe::Shader> shader;
  std::shared_ptr<qe::Texture> texture;
  void start() override;
  void update() override;

 private:
  qe::NotCopied<qe::Ref<qe::MeshRenderer>> renderer;
};

// The land beyond the walls and the hills on the horizon, in the theme's colours: the road's own colour
// warmed toward the theme's obstacle colour, at `shade` of its brightness. Dressed once, plain (no image).
class ThemeGround : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<ThemeGround>& t);
  std::shared_ptr<qe::Shader> shader;
  float shade = 0.75f;
  float hue = 0.35f;  // how far toward the obstacle colour
  void start() override;
};

}  // namespace quillane
