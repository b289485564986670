// The decorations: the turning preview of the chosen ball, the run's spinning ball, the trail's colour, and
// the general rotate, float and pulse.
#include <gtest/gtest.h>

#include "economy/profile.h"
#include "game_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/rect_transform.h"
#include "run/ui_manager.h"
#include "themes/decorations.h"

namespace quillane::testing {
namespace {

// Boots the headless app, attaches decoration components to bare objects and checks what a known
// number of frames does to them. A test sets a component's fields first, then steps frames of 1/60
// s and reads the transform, the drawn material or the trail colour. Most expected values are
// therefore one frame's step times the frames run. The preview and the spinning ball also follow
// static state, the selected index and the run flag, which the tests change directly or through
// the profile.
class DecorationTest : public GameTest {
 protected:
  template <class T>
  T* make(const std::string& name = "Deco") {
    return w().create_object(name)->add_component<T>();
  }
};

TEST_F(DecorationTest, FloatSwingsOverFourPhasesAndScaleEasesTowardItsTarget) {
  boot();
  struct Case {
    float rate;  // seconds per phase
    int frames_per_phase;
    std::vector<float> ends;  // position along its own z at the end of each phase
  };
  const float dt = 1.0f / 60.0f;
  // With a rate of 2.5 frames a phase ends on its third frame, so at speed 1 the position goes 3,
  // 0, -3, 0. The half frame of overshoot is not carried over: if it were, later phases would end
  // early and the third value would miss -3. A rate of 0 ends a phase on every frame. The fifth
  // value shows the cycle starting again.
  for (const Case& c : {Case{2.5f * dt, 3, {3, 0, -3, 0, 3}}, Case{0, 1, {1, 0, -1, 0, 1}}}) {
    SCOPED_TRACE(c.rate);
    auto* a = make<AnimationScript>();
    a->isAnimated = a->isFloating = true;
    a->floatSpeed = 1;
    a->floatRate = c.rate;
    for (float end : c.ends) {
      frames(c.frames_per_phase);
      EXPECT_NEAR(a->transform().local_position().z, end, 1e-4f);
    }
  }
  auto* s = make<AnimationScript>();
  s->isAnimated = s->isScaling = true;
  s->startScale = qe::Vec3(1);
  s->endScale = qe::Vec3(2);
  s->scaleSpeed = 1;
  s->scaleRate = 1;
  frames(1);
  // One frame moves the scale by scaleSpeed times the frame time towards the target: 1 + (2 - 1) /
  // 60 = 1.0167.
  EXPECT_NEAR(s->transform().local_scale().x, 1.0167f, 1e-4f);

  // isAnimated stays at its default here, while the three effects are switched on with speeds that
  // would show within five frames.
  auto* off = make<AnimationScript>();
  off->isRotating = off->isFloating = off->isScaling = true;
  off->rotationAngle = qe::Vec3(0, 0, 90);
  off->rotationSpeed = off->floatSpeed = off->scaleSpeed = 1;
  frames(5);
  EXPECT_EQ(off->transform().local_position(), qe::Vec3(0)) << "isAnimated false does nothing";
  EXPECT_EQ(off->transform().local_scale(), qe::Vec3(1));
  EXPECT_NEAR(off->transform().local_euler().z, 0, 1e-4f);
}

TEST_F(DecorationTest, OnTheScreenTheFloatMovesTheElementUpAndDown) {
  boot();
  qe::GameObject* o = w().create_object("Label");
  auto* rect = o->add_component<qe::RectTransform>();
  auto* a = o->add_component<AnimationScript>();
  a->isAnimated = a->isFloating = true;
  a->floatSpeed = 2;
  a->floatRate = 10;
  // The float moves by floatSpeed a frame, not a second, so three frames at 2 give 6. The rate of
  // 10 seconds keeps them inside the first phase.
  frames(3);
  EXPECT_FLOAT_EQ(rect->anchored_position.y, 6);
}

TEST_F(DecorationTest, PreviewShowsTheChosenSkinAndTurns) {
  // Stored before the boot, so that the profile lists ball 4 second, after the default ball.
  // SelectAvatar(1) below takes that list position, not the ball's own number.
  store->set_string("Players4", "4");
  boot();
  qe::GameObject* o = w().create_object("Preview");
  auto* r = o->add_component<qe::MeshRenderer>();
  auto* c = o->add_component<Color_Change>();
  c->shader = w().assets().find<qe::Shader>("Lit");
  frames(1);
  // One frame's turn: 50 degrees a second about x gives 50 / 60 = 0.8333, and 30 about y gives
  // 0.5.
  EXPECT_NEAR(o->transform().local_euler().x, 0.8333f, 1e-3f);
  EXPECT_NEAR(o->transform().local_euler().y, 0.5f, 1e-3f);
  EXPECT_EQ(r->drawn_material().main_texture, w().assets().find<qe::Texture>("ball_default"));
  Profile::Instance->SelectAvatar(1);
  frames(1);
  EXPECT_EQ(Color_Change::position, 1);
  EXPECT_EQ(r->drawn_material().main_texture, w().assets().find<qe::Texture>("ball_4")) << "the next frame";
  Profile::newSelectedIndex = 7;  // past the list: nothing is read outside it
  frames(1);
  // The index is passed on as it is, neither clamped nor reset.
  EXPECT_EQ(Color_Change::position, 7);
}

TEST_F(DecorationTest, TrailsTakeTheirOwnColourAtAlphaPointSixFive) {
  boot();
  std::vector<qe::TrailRenderer*> trails;
  for (int i = 0; i < 2; ++i) {
    qe::GameObject* o = w().create_object("Trailed");
    // The script is added before its trail child exists, so it has to look for the child later, by
    // the end of the next frame.
    o->add_component<Trail_Renderer>();
    qe::GameObject* t = w().create_object("Trail", o);
    trails.push_back(t->add_component<qe::TrailRenderer>());
  }
  frames(1);
  EXPECT_FLOAT_EQ(trails[0]->color.a, 0.65f);
  EXPECT_FLOAT_EQ(trails[1]->color.a, 0.65f);
  EXPECT_NE(qe::Vec3(trails[0]->color), qe::Vec3(trails[1]->color));
  auto* ball_trail = w().find("Ball/Trail")->get_component<qe::TrailRenderer>();
  EXPECT_FLOAT_EQ(ball_trail->color.a, 0.65f);
}

TEST_F(DecorationTest, TheBallSpinsOnlyWhileARunIsOn) {
  boot();
  auto* b = make<Rotete_Ball>();
  frames(10);
  EXPECT_NEAR(b->transform().local_euler().x, 0, 1e-4f);
  UI_Manager::GameStarting = true;
  frames(1);
  // A single frame's turn. Had the ten idle frames counted as well, the angle would be about 9.2
  // degrees.
  EXPECT_NEAR(b->transform().local_euler().x, 0.8333f, 1e-3f);
}

}  // namespace
}  // namespace quillane::testing
