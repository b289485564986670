#include "run/cube_control.h"

#include "platform/scene/registry.h"

#include <algorithm>

#include "economy/profile.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"
#include "run/steering.h"
#include "run/ui_manager.h"

namespace quillane {

void Cube_Control::start() {
  renderer = get_component<qe::MeshRenderer>();
  speedModifer = 0.045f;
  sensitivity = steering::factor();
}

void Cube_Control::update() {
  // A fresh material every frame: one per ball, reset rather than reallocated.
  qe::Material* m = nullptr;
  if (renderer) {
    m = &renderer->renew_material(shader);
    const bool chosen = qe::prefs().get_int("Avartar", 0) != 0 && Profile::Position == 1;
    m->main_texture = chosen ? Profile::BallTexture : texture;
  }
  // A paused game does not steer.
  if (!UI_Manager::GameStarting || qe::time().held() || qe::input().touch_count() == 0) return;
  touch = qe::input().touch(0);
  if (touch.phase != qe::TouchPhase::Moved) return;
  // The drag in reference pixels, scaled by the player's sensitivity: the same finger movement steers the
  // same on every screen.
  const float dx = steering::reference_pixels(touch.delta.x) * sensitivity;
  qe::Transform& t = transform();
  const qe::Vec3 p = t.position();
  t.set_position(qe::Vec3(std::clamp(p.x + dx * speedModifer, -kRoadHalfWidth, kRoadHalfWidth), p.y, p.z));
  if (m) m->texture_offset = qe::Vec2(dx * -0.01f, 0);
}

void Cube_Control::describe(qe::TypeBuilder<Cube_Control>& t) {
  t.field("speedModifer", &Cube_Control::speedModifer);
  t.field("texture", &Cube_Control::texture);
  t.field("shader", &Cube_Control::shader);
}

}  // namespace quillane
