/*
 * Turns one-off calls and the ball's speed into view, screen and sound effects. A crash or a
 * pickup emits its particles at once and sets a countdown; update then runs each countdown down
 * and works the shake, flash or counter size out from the time left. The same update ends in
 * speed_feel, which reads the ball afresh each frame for the view's width, the wind and the
 * streaks. start must have run first, because it takes the resting view angle and counter scale
 * that later frames build on.
 */
#include "run/run_fx.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "run/move_ment.h"
#include "run/ui_manager.h"

namespace quillane {

namespace {
constexpr float kStartSpeed = 20, kTopSpeed = 110;
constexpr float kShakeSeconds = 0.45f, kFlashSeconds = 0.35f, kFlashAlpha = 0.75f, kPulseSeconds = 0.3f;
constexpr float kStreaksPerSecond = 140;  // at top speed

// Equal slices of height cut equal areas from a sphere, so an even height and an even turn give no
// crowding at the poles. The max keeps a rounding error from reaching the square root as a
// negative.
qe::Vec3 random_direction(qe::Random& r) {
  const float z = r.value() * 2 - 1, a = r.value() * 6.2831853f, s = std::sqrt(std::max(0.0f, 1 - z * z));
  return qe::Vec3(s * std::cos(a), z, s * std::sin(a));
}
}  // namespace

qe::Ref<RunFx> RunFx::Instance;

qe::Color skin_colour_at(const qe::Texture* skin, const qe::Vec3& dir) {
  return skin_colour_of(skin_pixel_at(skin, dir));
}

// The +z direction lands in the middle column and +y in the first row. On a 1024 x 512 skin, (1,
// 0, 0) gives u 0.75 and v 0.5, so pixel (768, 256). `dir` must have a length, and the pointer
// leads into the skin's own pixels, so it must not outlive them.
const uint8_t* skin_pixel_at(const qe::Texture* skin, const qe::Vec3& dir) {
  if (!skin || skin->width() <= 0 || skin->height() <= 0) return nullptr;
  const qe::Vec3 d = glm::normalize(dir);
  const float u = 0.5f + std::atan2(d.x, d.z) / 6.2831853f;
  const float v = std::acos(std::clamp(d.y, -1.0f, 1.0f)) / 3.14159265f;
  // Straight back along -z u can reach 1, one column past the end; the clamp holds it to the last.
  const int x = std::clamp(int(u * float(skin->width())), 0, skin->width() - 1);
  const int y = std::clamp(int(v * float(skin->height())), 0, skin->height() - 1);
  return &skin->rgba()[(size_t(y) * size_t(skin->width()) + size_t(x)) * 4];
}

qe::Color skin_colour_of(const uint8_t* p) {
  if (!p) return qe::Color(1);
  return qe::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
}

// Speed 65 gives (65 - 20) / 90 = 0.5.
float RunFx::speed_share(float speed) {
  return std::clamp((speed - kStartSpeed) / (kTopSpeed - kStartSpeed), 0.0f, 1.0f);
}

void RunFx::awake() {
  Instance = this;
}

void RunFx::start() {
  if (camera) base_fov_ = camera->fov;
  if (counter) counter_scale_ = counter->transform().local_scale();
  if (flash) flash->game_object().set_active(false);
  if (wind) wind->set_volume(0);
}

void RunFx::crash(const qe::Vec3& at, const qe::Texture* skin) {
  qe::Random& r = qe::random();
  if (sparks) {
    // Hot sparks that fly and fall, and slow dust in the ball's own colours.
    for (int i = 0; i < 70; ++i) {
      const qe::Vec3 d = random_direction(r);
      const qe::Color hot =
          i % 3 == 0 ? qe::Color(1, 0.95f, 0.7f, 1) : qe::Color(1, 0.55f + 0.3f * r.value(), 0.15f, 1);
      sparks->emit(at, d * (8 + 14 * r.value()) + qe::Vec3(0, 4, 0), hot, 0.07f, 0.35f + 0.4f * r.value());
    }
    for (int i = 0; i < 36; ++i) {
      const qe::Vec3 d = random_direction(r);
      qe::Color c = skin_colour_at(skin, d) * 0.85f;
      c.a = 0.8f;
      // The absolute height sends dust from the lower half upwards too.
      sparks->emit(at + d * 0.4f, qe::Vec3(d.x, std::abs(d.y) * 0.6f, d.z) * (2 + 3 * r.value()), c, 0.32f,
                   0.7f + 0.5f * r.value());
    }
  }
  // Set rather than added to, so a second crash restarts the effect at full length.
  shake_left_ = kShakeSeconds;
  flash_left_ = kFlashSeconds;
  if (flash) flash->game_object().set_active(true);
}

void RunFx::pickup(const qe::Vec3& at) {
  qe::Random& r = qe::random();
  if (sparks)
    for (int i = 0; i < 16; ++i) {
      const qe::Vec3 d = random_direction(r);
      const qe::Color c = i % 2 ? qe::Color(0.55f, 0.95f, 1, 1) : qe::Color(1, 1, 1, 1);
      sparks->emit(at, d * (3 + 3 * r.value()) + qe::Vec3(0, 2, 0), c, 0.09f, 0.3f + 0.2f * r.value());
    }
  pulse_left_ = kPulseSeconds;
}

void RunFx::update() {
  const float dt = qe::time().delta();
  // The crash: a shake that dies away, a flash that fades.
  if (camera) {
    // Cleared every frame, so the view comes to rest exactly once the shake runs out.
    camera->view_offset = qe::Vec3(0);
    if (shake_left_ > 0) {
      shake_left_ = std::max(0.0f, shake_left_ - dt);
      const float k = shake_left_ / kShakeSeconds;
      qe::Random& r = qe::random();
      // Squaring makes the shake die quickly: with half the time left, only a quarter of `shake`
      // remains.
      camera->view_offset = qe::Vec3(r.value() * 2 - 1, r.value() * 2 - 1, 0) * (shake * k * k);
    }
  }
  if (flash && flash_left_ > 0) {
    flash_left_ = std::max(0.0f, flash_left_ - dt);
    flash->color.a = kFlashAlpha * flash_left_ / kFlashSeconds;
    if (flash_left_ <= 0) flash->game_object().set_active(false);
  }
  // The counter swells and settles.
  if (counter && pulse_left_ > 0) {
    pulse_left_ = std::max(0.0f, pulse_left_ - dt);
    // p runs from 0 to 1, so the sine swells the counter to 1.3 times its size halfway and brings
    // it back to rest at the end.
    const float p = 1 - pulse_left_ / kPulseSeconds;
    counter->transform().set_local_scale(counter_scale_ * (1 + 0.3f * std::sin(3.14159265f * p)));
  }
  speed_feel(dt);
}

void RunFx::speed_feel(float dt) {
  MoveMent* ball = MoveMent::Instance.get();
  const bool running =
      UI_Manager::GameStarting && ball && !ball->destroyed() && ball->game_object().active_self();
  const float s = running ? speed_share(ball->speed) : 0.0f;
  if (camera) camera->fov = base_fov_ + widen * s;
  if (wind) {
    // The stored 0, also the default, means sound on.
    const bool sound = qe::prefs().get_int("Sound", 0) == 0;
    const float volume = sound && running && !qe::time().held() ? 0.45f * s * s : 0.0f;
    wind->set_volume(volume);
    // Play and stop are called only on a change, so the loop isn't restarted each frame.
    if (volume > 0 && !wind->is_playing()) wind->play();
    if (volume <= 0 && wind->is_playing()) wind->stop();
  }
  if (!air || !running || s < 0.1f || dt <= 0) return;
  // Streaks of air in a ring round the ball's path, ahead of it, rushing back past the view.
  streak_debt_ += kStreaksPerSecond * s * dt;
  qe::Random& r = qe::random();
  const qe::Vec3 at = ball->transform().position();
  // The fraction left over carries into the next frame, keeping the rate independent of frame
  // length: at top speed a 1/60 s frame owes 2.33 streaks, emits 2 and keeps 0.33.
  for (; streak_debt_ >= 1; streak_debt_ -= 1) {
    const float side = r.value() < 0.5f ? -1.0f : 1.0f;
    const qe::Vec3 p(at.x + side * (3 + 9 * r.value()), 1.5f + 7 * r.value(), at.z + 25 + 35 * r.value());
    air->emit(p, qe::Vec3(0, 0, -ball->speed * 0.9f), qe::Color(1, 1, 1, 0.35f + 0.4f * s), 0.09f, 0.45f);
  }
}

void RunFx::describe(qe::TypeBuilder<RunFx>& t) {
  t.field("sparks", &RunFx::sparks);
  t.field("air", &RunFx::air);
  t.field("camera", &RunFx::camera);
  t.field("flash", &RunFx::flash);
  t.field("counter", &RunFx::counter);
  t.field("wind", &RunFx::wind);
  t.field("widen", &RunFx::widen).range(0, 40);
  t.field("shake", &RunFx::shake).range(0, 5);
  t.statics([] { return qe::Json{{"Instance", RunFx::Instance.alive()}}; }, [] { RunFx::Instance = {}; });
}

}  // namespace quillane
