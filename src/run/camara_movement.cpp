/*
 * Makes its object follow the player and hosts operations registered by name for promo links, ads
 * and the continue sequence. update() eases the height and, unless the player's animation is
 * playing, keeps z 20 units behind the player; late_update() copies the player's x.
 * ShowCountinue() starts the ShowCon() routine, which switches from the game UI to the continue
 * view after a delay.
 */
#include "run/camara_movement.h"

#include "platform/scene/registry.h"

#include <algorithm>

#include "audio/game_setting.h"
#include "game/ui_text.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/world.h"
#include "run/game_stop.h"
#include "run/ui_manager.h"
#include "services/admob.h"
#include "services/store_links.h"

namespace quillane {

void Camara_Movement::start() {
  // PlayerTransform must be set before this runs; the animation may be missing, and update() then
  // treats it as not playing.
  animation = PlayerTransform->get_component<qe::Animation>();
  if (!GameSetting::GameAudio)
    if (auto* audio = world().subsystem<qe::AudioSystem>()) audio->set_paused(false);
}

void Camara_Movement::update() {
  qe::Transform& t = transform();
  // While the game stands still (paused) the height holds too.
  if (UI_Manager::GameStarting && !qe::time().held()) {
    qe::Vec3 lp = t.local_position();
    // With a delta of 0.02, k is 0.008, so a height of 17.5 drops by 0.08 to 17.42. The clamp
    // keeps a long frame from overshooting 7.5.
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

void Camara_Movement::OpenPromoLink1() {
  links::open(links::promo(1));
}
void Camara_Movement::OpenPromoLink2() {
  links::open(links::promo(2));
}
void Camara_Movement::OpenPromoLink3() {
  links::open(links::promo(3));
}
void Camara_Movement::OpenPromoLink4() {
  links::open(links::promo(4));
}
void Camara_Movement::OpenPromoLink5() {
  links::open(links::promo(5));
}

void Camara_Movement::ShowCountinue() {
  // The string must match the routine name registered in describe().
  start_routine("ShowCon");
}

qe::Routine Camara_Movement::ShowCon() {
  if (live(Game_Stop::Instance) && Game_Stop::Instance->RestartHideAnimation)
    Game_Stop::Instance->RestartHideAnimation->play("RestartPanalhide");
  co_await qe::wait_seconds(1);
  // Whatever goes wrong with the ad, the continue goes on.
  try {
    if (live(Admob::Instance)) Admob::Instance->ShowInterstitialAd();
  } catch (...) {
  }
  // Fetched afresh because the instance may have been replaced or destroyed during the wait.
  Game_Stop* stop = Game_Stop::Instance.get();
  if (!stop || stop->destroyed()) co_return;
  // Only Continue is checked for null here, so GameUI and ContinueGame have to be set.
  stop->GameUI->set_active(false);
  stop->ContinueGame->set_active(true);
  if (stop->Continue) stop->Continue->play("Continue");
}

void Camara_Movement::ShowVideo() {
  if (live(Admob::Instance)) Admob::Instance->ShowRewardAd();
}

void Camara_Movement::describe(qe::TypeBuilder<Camara_Movement>& t) {
  t.field("PlayerTransform", &Camara_Movement::PlayerTransform);
  t.op("OpenPromoLink1", &Camara_Movement::OpenPromoLink1);
  t.op("OpenPromoLink2", &Camara_Movement::OpenPromoLink2);
  t.op("OpenPromoLink3", &Camara_Movement::OpenPromoLink3);
  t.op("OpenPromoLink4", &Camara_Movement::OpenPromoLink4);
  t.op("OpenPromoLink5", &Camara_Movement::OpenPromoLink5);
  t.op("ShowCountinue", &Camara_Movement::ShowCountinue);
  t.op("ShowVideo", &Camara_Movement::ShowVideo);
  t.routine("ShowCon", &Camara_Movement::ShowCon);
}

}  // namespace quillane
