/*
 * Puts the theme's images and tints on the renderers of the surfaces that carry these components.
 * A start() first finds the renderer on its own object; the surfaces dressed once then ask
 * theme_of for the manager and dress at once, while the others keep the reference and dress in
 * update(). A surface without a renderer is logged at start and left alone from then on.
 */
#include "themes/surface_colors.h"

#include "platform/scene/registry.h"

#include <algorithm>
#include <cmath>

#include "platform/render/luminance.h"
#include "platform/scene/world.h"
#include "themes/color_manager1.h"
#include "themes/dress.h"

namespace quillane {

namespace {

// The theme's manager, or null (and a log line) when the scene has none.
ColorManager1* theme_of(const char* who) {
  ColorManager1* t = ColorManager1::Instance.get();
  if (t && !t->destroyed()) return t;
  qe::log(std::string(who) + ": no ColorManager1 in the scene: the surface keeps its own look");
  return nullptr;
}

qe::MeshRenderer* renderer_of(qe::Component& c, const char* who) {
  auto* r = c.get_component<qe::MeshRenderer>();
  if (!r) qe::log(std::string(who) + " on '" + c.game_object().path() + "' has no renderer to dress");
  return r;
}

}  // namespace

void Color1::start() {
  renderer = renderer_of(*this, "Color1");
  if (!renderer) return;
  if (ColorManager1* t = theme_of("Color1")) dress(*renderer, shader, texture_of(t->selectedImage));
}

void Color2::start() {
  renderer = renderer_of(*this, "Color2");
  if (!renderer) return;
  if (ColorManager1* t = theme_of("Color2")) dress(*renderer, shader, texture_of(t->selectedImage1));
}

void OPsticlescolor::start() {
  renderer = renderer_of(*this, "OPsticlescolor");
}

void OPsticlescolor::update() {
  qe::MeshRenderer* r = renderer.get();
  if (!r) return;
  ColorManager1* t = ColorManager1::Instance.get();
  // Silent, unlike theme_of: this runs every frame, and a scene without a manager would fill the
  // log.
  if (!t || t->destroyed()) return;
  dress(*r, shader, t->obstacle_texture()).color = t->hazard_tint();
}

void HazardBand::start() {
  renderer = renderer_of(*this, "HazardBand");
  if (!renderer) return;
  // Stripes of one width on the face the player meets: as many tiles across as the band is wide for its
  // height.
  const qe::Mat4& m = transform().world_matrix();
  // The lengths of the matrix's first two columns are the world scales along x and y. The floor of
  // 1e-3 keeps a flat band from dividing by zero.
  const float wide = glm::length(qe::Vec3(m[0])), high = std::max(glm::length(qe::Vec3(m[1])), 1e-3f);
  // A band scaled 12 by 0.5 gets 24 tiles; one narrower than it is high still gets one. It is set
  // on the renderer, not the material, because each dress copies it from there.
  renderer->texture_scale = qe::Vec2(std::max(1.0f, std::round(wide / high)), 1);
}

void HazardBand::update() {
  qe::MeshRenderer* r = renderer.get();
  if (!r) return;
  ColorManager1* t = ColorManager1::Instance.get();
  if (!t || t->destroyed()) return;
  // The tint is set again after each dress, since the renewed material has lost the previous one.
  dress(*r, shader, texture).color = t->band_tint(texture.get());
}

void Color1::describe(qe::TypeBuilder<Color1>& t) {
  t.field("shader", &Color1::shader);
}

void Color2::describe(qe::TypeBuilder<Color2>& t) {
  t.field("shader", &Color2::shader);
}

void ThemeGround::start() {
  qe::MeshRenderer* r = renderer_of(*this, "ThemeGround");
  if (!r) return;
  ColorManager1* t = theme_of("ThemeGround");
  if (!t) return;
  const qe::Color road = qe::mean_color(texture_of(t->selectedImage).get());
  const qe::Color obstacle = qe::mean_color(texture_of(t->selectedImage1).get());
  // With hue 0.35 and shade 0.75, a road channel of 0.8 and an obstacle channel of 0.4 give 0.66,
  // then 0.495.
  const qe::Color c = (road + (obstacle - road) * hue) * shade;
  // The mix scaled alpha as well, so it is put back to 1.
  dress(*r, shader, nullptr).color = qe::Color(c.r, c.g, c.b, 1);
}

void ThemeGround::describe(qe::TypeBuilder<ThemeGround>& t) {
  t.field("shader", &ThemeGround::shader);
  t.field("shade", &ThemeGround::shade).range(0, 2);
  t.field("hue", &ThemeGround::hue).range(0, 1);
}

void HazardBand::describe(qe::TypeBuilder<HazardBand>& t) {
  t.field("shader", &HazardBand::shader);
  t.field("texture", &HazardBand::texture);
}

void OPsticlescolor::describe(qe::TypeBuilder<OPsticlescolor>& t) {
  t.field("shader", &OPsticlescolor::shader);
}

}  // namespace quillane
