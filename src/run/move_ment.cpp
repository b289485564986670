#include "run/move_ment.h"

#include "platform/scene/registry.h"

#include <cstdio>
#include <cstdlib>

#include "audio/audio_manager.h"
#include "game/ui_text.h"
#include "platform/scene/world.h"
#include "run/ui_manager.h"
#include "services/admob.h"

namespace quillane {

qe::Ref<MoveMent> MoveMent::Instance;

namespace {
// The shortest decimal text that reads back as the same float ("20.2", "109.2", "110").
// (Worked out by hand: the browser's C++ library has no to_chars for floats.)
std::string float_text(float v) {
  char buf[32];
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
    if (std::strtof(buf, nullptr) == v) return buf;
  }
  std::snprintf(buf, sizeof buf, "%.9g", double(v));
  return buf;
}
}  // namespace

void MoveMent::awake() {
  // One ball: a second one removes its own object.
  if (live(Instance) && Instance.get() != this) {
    world().destroy(&game_object());
    return;
  }
  Instance = this;
}

void MoveMent::start() {
  invoke("ShowAds", 1);
  speed = 20;
  // The ramp's first line is written in the frame the run starts, and the first number a process turns into
  // text and back runs the C library's conversions cold (their code and tables): that is done here, behind
  // the loading overlay, with the line's own number.
  float_text(speed + 0.2f);
  mat = get_component<qe::MeshRenderer>();
  Rigid = get_component<qe::Rigidbody>();
}

void MoveMent::update() {
  // The ramp counts frames: it stands still while the game does (a pause, an ad over it, a countdown).
  if (!UI_Manager::GameStarting || qe::time().held()) return;
  if (speed <= 109) {
    speed += 0.2f;
    qe::log("speed" + float_text(speed));
  } else {
    speed = 110;
  }
}

void MoveMent::fixed_update() {
  if (!UI_Manager::GameStarting) return;
  qe::Transform& t = transform();
  t.set_position(t.position() + qe::Vec3(0, 0, 1) * speed * qe::time().delta());
}

void MoveMent::on_collision_enter(const qe::Collision& c) {
  if (c.tag() == "Jump") {
    Jumping();
    if (trail) trail->set_active(false);
  }
  if (c.tag() == "Daimond" && c.game_object) world().destroy(c.game_object);
}

void MoveMent::Jumping() {
  if (Rigid) Rigid->add_velocity(qe::Vec3(0, 1, 0) * kJumpKick);
  if (auto* s = Audio_Manager::channel(4)) s->play();
  start_routine(reverseJump());
  start_routine(Trail_Back());
}

qe::Routine MoveMent::reverseJump() {
  co_await qe::wait_seconds(kPullDownDelay);
  if (Rigid) Rigid->add_velocity(qe::Vec3(0, -1, 0) * kPullDown);
}

qe::Routine MoveMent::Trail_Back() {
  co_await qe::wait_seconds(0.5f);
  if (trail) trail->set_active(true);
}

void MoveMent::changeMatrial(std::shared_ptr<qe::Texture> texture) {
  if (mat) mat->material().main_texture = std::move(texture);
}

// The run-start ad requests: an interstitial for the continue screen, and a rewarded video (it shows itself
// once loaded).
void MoveMent::ShowAds() {
  Admob* ads = Admob::Instance.get();
  if (!ads || ads->destroyed()) return;
  ads->RequestInterstitialAd();
  ads->RequestRewardAd();
}

void MoveMent::describe(qe::TypeBuilder<MoveMent>& t) {
  t.field("speed", &MoveMent::speed);
  t.field("trail", &MoveMent::trail);
  t.op("ShowAds", &MoveMent::ShowAds);
  t.statics(
      [] {
        return qe::Json{{"Instance", MoveMent::Instance.alive()}};
      },
      [] { MoveMent::Instance = {}; });
}

}  // namespace quillane
