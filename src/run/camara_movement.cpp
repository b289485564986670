#include "run/camara_movement.h"

#include "platform/scene/registry.h"

#include <algorithm>

#include "audio/game_setting.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/world.h"
#include "run/ui_manager.h"

namespace quillane {

void Camara_Movement::start() {
  animation = PlayerTransform->get_component<qe::Animation>();
  if (!GameSetting::GameAudio)
    if (auto* audio = world().subsystem<qe::AudioSystem>()) audio->set_paused(false);
}

void Camara_Movement::update() {
  qe::Transform& t = transform();
  if (UI_Manager::GameStarting) {
    qe::Vec3 lp = t.local_position();
    const float k = std::clamp(qe::time().smooth_delta() * 0.4f, 0.0f, 1.0f);
    lp.y = lp.y + (7.5f - lp.y) * k;
    t.set_local_position(lp);
  }
  const bool playing = animation && animation->is_playing();
  if (!playing) {
    const qe::Vec3 p = t.position();
    t.set_position(qe::Vec3(p.x, p.y, PlayerTransform->transform().position().z - 20));
  }
}

void Camara_Movement::late_update() {
  qe::Transform& t = transform();
  const qe::Vec3 p = t.position();
  t.set_position(qe::Vec3(PlayerTransform->transform().position().x, p.y, p.z));
}

void Camara_Movement::describe(qe::TypeBuilder<Camara_Movement>& t) {
  t.field("PlayerTransform", &Camara_Movement::PlayerTransform);
}

}  // namespace quillane
