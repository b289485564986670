#pragma once
// Decorations that act on their own object, driven only by the engine: the turning preview of the chosen
// ball, a ball that spins while a run is on, a trail in a random colour, and a general rotate, float and
// pulse.
#include <memory>

#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/component.h"

namespace quillane {

// Shows the chosen ball's skin and turns.
class Color_Change : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Color_Change>& t);
  float rotateSpeed = 50;  // degrees per second about x
  float rotate = 30;       // degrees per second about y
  qe::Ref<qe::MeshRenderer> renderer;
  std::shared_ptr<qe::Shader> shader;
  // The avatar shown in the latest frame.
  static int position;

  void start() override;
  void update() override;
};

class Rotete_Ball : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Rotete_Ball>& t);
  float rotateSpeed = 50;
  float rotate = 30;
  // Ramps towards 50 during a run; the spin itself keeps to rotateSpeed.
  float rotatespeed = 70;

  void start() override;
  void update() override;
};

// The trail of the child "Trail" takes a random colour once, at alpha 0.65.
class Trail_Renderer : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Trail_Renderer>& t);
  qe::Ref<qe::TrailRenderer> trail;

  void start() override;
};

// On a UI element the float moves its anchored position up and down the screen, since a screen element has
// no depth; on a 3D object it moves along the object's own z.
class AnimationScript : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<AnimationScript>& t);
  bool isAnimated = false;
  bool isRotating = false;
  bool isFloating = false;
  bool isScaling = false;
  qe::Vec3 rotationAngle{0};
  float rotationSpeed = 0;
  float floatSpeed = 0;  // per frame
  float floatRate = 0;   // seconds per phase
  qe::Vec3 startScale{0};
  qe::Vec3 endScale{0};
  float scaleSpeed = 0;
  float scaleRate = 0;

  void update() override;

 private:
  void move_float();
  bool goingUp = true;
  float floatTimer = 0;
  bool scalingUp = true;
  float scaleTimer = 0;
};

}  // namespace quillane
