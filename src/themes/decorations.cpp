/*
 * Runs decorations that do not depend on each other, each changing its own object from start or
 * update. The preview reads the selected avatar from the profile every frame, and the ball waits
 * for the run flag. The general animation keeps separate timers for floating and scaling, so the
 * two can run together at different rates.
 */
#include "themes/decorations.h"

#include "platform/scene/registry.h"

#include <algorithm>

#include "economy/ball_pictures.h"
#include "economy/profile.h"
#include "game/run_flags.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace quillane {

int Color_Change::position = 0;

void Color_Change::start() {
  renderer = get_component<qe::MeshRenderer>();
}

void Color_Change::update() {
  if (qe::MeshRenderer* r = renderer.get()) {
    // One material per renderer, reset every frame.
    qe::Material& m = r->renew_material(shader);
    // The material has just been reset, so the skin must be assigned again each frame. The index
    // is read anew too, which lets the preview follow a changed selection at once.
    position = Profile::newSelectedIndex;
    Profile* p = Profile::Instance.get();
    // With no such avatar the preview keeps the material's own look.
    if (p && position >= 0 && position < int(p->AvatarsList.size()))
      m.main_texture = skin_of(p->AvatarsList[size_t(position)].Image);
  }
  // The turn is outside the renderer check, so an object with no mesh renderer still rotates.
  const float dt = qe::time().smooth_delta();
  transform().rotate_local(qe::Vec3(rotateSpeed * dt, rotate * dt, 0));
}

void Color_Change::describe(qe::TypeBuilder<Color_Change>& t) {
  t.field("rotateSpeed", &Color_Change::rotateSpeed);
  t.field("rotate", &Color_Change::rotate);
  t.field("shader", &Color_Change::shader);
  t.statics(
      [] {
        return qe::Json{{"position", Color_Change::position}};
      },
      [] { Color_Change::position = 0; });
}

void Rotete_Ball::start() {
  rotatespeed = 10;
}

void Rotete_Ball::update() {
  if (!run_flags::game_starting) return;
  rotatespeed = rotateSpeed < 49 ? rotateSpeed + 0.15f : 50;
  const float dt = qe::time().smooth_delta();
  transform().rotate_local(qe::Vec3(rotateSpeed * dt, rotate * dt, 0));
}

void Rotete_Ball::describe(qe::TypeBuilder<Rotete_Ball>& t) {
  t.field("rotateSpeed", &Rotete_Ball::rotateSpeed);
  t.field("rotate", &Rotete_Ball::rotate);
  t.field("rotatespeed", &Rotete_Ball::rotatespeed);
}

void Trail_Renderer::start() {
  qe::GameObject* child = game_object().find_child("Trail");
  trail = child ? child->get_component<qe::TrailRenderer>() : nullptr;
  // With no trail found, the random draws are skipped as well as the colour.
  if (!trail) {
    qe::log("'" + game_object().path() + "' has no child \"Trail\" with a trail: its colour stays");
    return;
  }
  const float r = qe::random().value();
  const float g = qe::random().value();
  const float b = qe::random().value();
  trail->set_color(qe::Color(r, g, b, 0.65f));
}

void Trail_Renderer::describe(qe::TypeBuilder<Trail_Renderer>&) {}

void AnimationScript::update() {
  if (!isAnimated) return;
  const float dt = qe::time().delta();
  qe::Transform& tr = transform();
  // An angle of (0, 90, 0) at speed 1 turns 90 degrees a second, or 1.8 degrees in a frame of 0.02
  // s.
  if (isRotating) tr.rotate_local(rotationAngle * rotationSpeed * dt);
  if (isFloating) {
    floatTimer += dt;
    move_float();
    // The sign flips only when a goingUp phase ends, so after the first phase each direction lasts
    // for two: +, -, -, +, +. This swings the object to both sides of its starting point, and
    // goingUp marks the phase rather than the direction of travel. Flipping in both branches would
    // keep the motion on one side.
    if (goingUp && floatTimer >= floatRate) {
      floatSpeed = -floatSpeed;
      floatTimer = 0;
      goingUp = false;
    } else if (!goingUp && floatTimer >= floatRate) {
      floatTimer = 0;
      goingUp = true;
    }
  }
  if (isScaling) {
    scaleTimer += dt;
    // Each frame closes a share of the remaining gap: speed 2 and a frame of 0.1 s give 0.2, a
    // fifth of the way. The step shrinks as the target nears. The upper clamp makes a long frame
    // land on the target instead of passing it.
    const float k = std::clamp(scaleSpeed * dt, 0.0f, 1.0f);
    const qe::Vec3 target = scalingUp ? endScale : startScale;
    tr.set_local_scale(tr.local_scale() + (target - tr.local_scale()) * k);
    // The target swaps on time, whether or not the scale has got there, so a low scaleSpeed gives
    // a smaller pulse than startScale to endScale.
    if (scaleTimer >= scaleRate) {
      scalingUp = !scalingUp;
      scaleTimer = 0;
    }
  }
}

void AnimationScript::move_float() {
  // The rect is looked up on each call, and the offset is added to the current position, so
  // movement made elsewhere is kept.
  if (auto* rect = get_component<qe::RectTransform>()) {
    rect->anchored_position.y += floatSpeed;
    return;
  }
  transform().translate_local(qe::Vec3(0, 0, floatSpeed));
}

void AnimationScript::describe(qe::TypeBuilder<AnimationScript>& t) {
  t.field("isAnimated", &AnimationScript::isAnimated);
  t.field("isRotating", &AnimationScript::isRotating);
  t.field("isFloating", &AnimationScript::isFloating);
  t.field("isScaling", &AnimationScript::isScaling);
  t.field("rotationAngle", &AnimationScript::rotationAngle);
  t.field("rotationSpeed", &AnimationScript::rotationSpeed);
  t.field("floatSpeed", &AnimationScript::floatSpeed);
  t.field("floatRate", &AnimationScript::floatRate);
  t.field("startScale", &AnimationScript::startScale);
  t.field("endScale", &AnimationScript::endScale);
  t.field("scaleSpeed", &AnimationScript::scaleSpeed);
  t.field("scaleRate", &AnimationScript::scaleRate);
}

}  // namespace quillane
