#pragma once
// What sells the run to the eye and the ear, none of it physical: sparks and dust and a white flash and a
// short shake of the view at the crash; a glint where a diamond is taken and a pulse of the diamond counter;
// and the feel of speed, growing with it from the start speed to the top one: streaks of air rushing past,
// a slightly wider view, and the wind. The game's components call `crash` and `pickup`; the rest follows the
// ball's speed every frame.
#include <cstdint>

#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/particles.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_image.h"

namespace quillane {

class RunFx : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<RunFx>& t);
  static qe::Ref<RunFx> Instance;

  qe::Ref<qe::Particles> sparks;  // sparks, dust and glints: they fall
  qe::Ref<qe::Particles> air;     // the speed streaks: they fly straight
  qe::Ref<qe::Camera> camera;
  qe::Ref<qe::Image> flash;       // a screen-wide white image, hidden but for the flash
  qe::ObjectRef counter;          // the diamond counter that pulses on a pickup
  qe::Ref<qe::AudioSource> wind;  // a looping rush of air
  float widen = 7;                // degrees the view widens at top speed
  float shake = 0.55f;            // world units the view shakes at the crash

  void awake() override;
  void start() override;
  void update() override;

  void crash(const qe::Vec3& at, const qe::Texture* skin);
  void pickup(const qe::Vec3& at);

  // 0 at the start speed, 1 at the top speed.
  static float speed_share(float speed);

 private:
  void speed_feel(float dt);
  float base_fov_ = 60;
  float shake_left_ = 0, flash_left_ = 0, pulse_left_ = 0;
  float streak_debt_ = 0;
  qe::Vec3 counter_scale_{1};
};

// The skin's colour where the direction `dir` (in the ball's own axes) leaves the ball's centre: the skins
// are wrapped round the ball as a longitude-latitude map.
qe::Color skin_colour_at(const qe::Texture* skin, const qe::Vec3& dir);
// The same in two halves, for many directions at once (a crash's pieces): where the skin's pixel for `dir`
// lies (null with no skin), and the colour read there.
const uint8_t* skin_pixel_at(const qe::Texture* skin, const qe::Vec3& dir);
qe::Color skin_colour_of(const uint8_t* pixel);

}  // namespace quillane
