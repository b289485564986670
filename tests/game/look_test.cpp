// How the run looks to a player: deadly parts that stand out in every theme, measured from the materials the
// real scene draws with the generated images.
#include <algorithm>

#include "game_fixture.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/luminance.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail_renderer.h"
#include "run/ball_roll.h"
#include "run/game_stop.h"
#include "run/move_ment.h"
#include "run/run_fx.h"
#include "run/ui_manager.h"
#include "themes/color_manager.h"
#include "themes/color_manager1.h"
#include "themes/surface_colors.h"

namespace quillane::testing {
namespace {

// Checks what a player sees and feels in a run, with one fixture for each half. Look loads the
// real home scene, forces each theme and coin value in turn, and compares the brightness of the
// deadly parts with the road and the walls. Feel uses the plain road and plays a run, measuring
// the ball's roll, the trail, the crash, the pickup and the sense of speed. Both read the live
// components after stepping frames, so an effect is judged by its result and not by its settings.
class Look : public GameTest {
 protected:
  void SetUp() override {
    // Has to come before boot(), which reads the flag to choose the scene file. The plain road has
    // no obstacles, so there would be nothing to measure.
    plain_road = false;
    boot();
    seconds(0.2);
  }
  // Uses the material as drawn, the texture's mean brightness together with its tint, so a tint
  // set by the theme scripts counts.
  static float luminance_of(const qe::MeshRenderer& r) {
    const qe::Material& m = r.drawn_material();
    return qe::mean_luminance(m.main_texture.get(), m.color);
  }
};

TEST_F(Look, DeadlyPartsStandOutFromTheRoadAndTheWallsInEveryThemeAndCoinFlip) {
  ColorManager1& theme = *ColorManager1::Instance;
  const ColorManager& walls = *ColorManager::Instance;
  ASSERT_EQ(walls.texture.size(), 7u);
  for (int k = 0; k < ColorManager1::kThemes; ++k)
    for (int number = 0; number < 2; ++number) {
      SCOPED_TRACE("theme " + std::to_string(k) + ", coin " + std::to_string(number));
      // The theme's picks are overwritten by hand, so that every pair of theme and coin is covered
      // whatever was drawn at start. The frame below lets the scripts put them on the materials.
      theme.selectedImage = theme.texture[size_t(k)];
      theme.selectedImage1 = theme.texture1[size_t(k)];
      theme.number = number;
      frames(1);
      const float road = qe::mean_luminance(theme.selectedImage->texture.get());
      // Bodies and bands of every deadly part in the scene (the opening rows and their small cubes).
      int bodies = 0, bands = 0;
      // The search for the smallest starts at the highest luminance and the search for the largest
      // at the lowest, so the first band replaces both.
      float darkest_pattern = 1, lightest_pattern = 0;
      for (qe::MeshRenderer* r : w().components<qe::MeshRenderer>()) {
        const bool body = r->get_component<OPsticlescolor>() != nullptr;
        const bool band = r->get_component<HazardBand>() != nullptr;
        // The scene's other renderers are skipped. One that carried both components would count as
        // a body.
        if (!body && !band) continue;
        (body ? bodies : bands)++;
        const float l = luminance_of(*r);
        EXPECT_GE(qe::contrast_ratio(l, road), 3.0f) << r->game_object().path();
        for (const auto& wall : walls.texture)
          EXPECT_GE(qe::contrast_ratio(l, qe::mean_luminance(wall.get())), 3.0f)
              << r->game_object().path() << " against " << wall->name();
        if (band) {
          // The stripes themselves differ in brightness, not just in hue.
          const qe::Color tint = r->drawn_material().color;
          // The dark stripe is taken as 0.16 of the band's tint and the light one as the full
          // tint. A mean over the whole texture would hide the difference between them.
          darkest_pattern = std::min(darkest_pattern, qe::relative_luminance(tint * 0.16f));
          lightest_pattern = std::max(lightest_pattern, qe::relative_luminance(tint));
        }
      }
      // Without these counts the test would pass on a scene in which no deadly part was found.
      EXPECT_GT(bodies, 5);
      EXPECT_GT(bands, 5);
      EXPECT_GE(qe::contrast_ratio(darkest_pattern, lightest_pattern), 2.0f) << "the band's stripes";
    }
}

// On a plain road, so that a run goes on for as long as a test needs.
class Feel : public GameTest {
 protected:
  qe::GameObject& ball() { return MoveMent::Instance->game_object(); }
  // The angle the ball turns through in the next frame, in radians.
  float turn_next_frame() {
    // The turn is the rotation that leads from the old orientation to the new one. Only the two
    // orientations are compared, so whole extra turns within a frame cannot be seen.
    const qe::Quat before = ball().transform().rotation();
    frames(1);
    return glm::angle(ball().transform().rotation() * glm::inverse(before));
  }
  size_t points(const std::string& path) { return component<qe::Particles>(path)->points().size(); }
};

TEST_F(Feel, TheBallRollsFasterAsItSpeedsUpAndItsTrailRunsFromWhereItTouchesTheRoad) {
  boot();
  seconds(1.1);
  EXPECT_NEAR(turn_next_frame(), 0.0f, 1e-6f) << "no roll on the start panel";
  tap("Canvas/StartPanal/Play");
  frames(5);
  const float slow = turn_next_frame();
  // About 7.7 seconds of running. The two turns are then compared as a ratio, so the test holds no
  // exact speed.
  frames(460);  // the speed is at its top
  const float fast = turn_next_frame();
  EXPECT_GT(slow, 0.3f);
  EXPECT_GT(fast, slow * 1.3f);
  EXPECT_LT(fast, component<BallRoll>("Ball")->max_turn + 0.05f)
      << "never so fast that it seems to turn back";
  // Forward rolling: the top of the ball moves forward.
  const qe::Quat before = ball().transform().rotation();
  frames(1);
  // The frame's rotation alone is applied to the up direction. Rolling forward by an angle a moves
  // that point to z = sin(a), about 0.84 for one radian; rolling backward would make z negative.
  const qe::Vec3 top = ball().transform().rotation() * glm::inverse(before) * qe::Vec3(0, 1, 0);
  EXPECT_GT(top.z, 0.3f);
  // The points must lie close to the road's surface and not at the height of the ball's centre.
  for (const auto& p : component<qe::TrailRenderer>("Ball/Trail")->points())
    EXPECT_NEAR(p.position.y, 0.03f, 0.05f);
}

TEST_F(Feel, TheCrashSparksFlashesShakesAndThrowsPiecesInTheBallsColours) {
  boot();
  start_run();
  seconds(1);
  qe::GameObject* finish = w().create_object("Deadly");
  finish->set_tag("Finish");
  // The crash is reported by hand with a made-up object, since the plain road has nothing to hit.
  // The tag is what marks it as deadly, so it is set first.
  Game_Stop::Instance->on_collision_enter(qe::Collision{nullptr, finish});
  frames(1);
  EXPECT_GT(points("RunFx/Sparks"), 50u);
  EXPECT_TRUE(shown("Canvas/Flash"));
  auto* camera = component<qe::Camera>("Main Camera");
  EXPECT_GT(glm::length(camera->view_offset), 0.0f);
  // The pieces take the ball's colours: the default ball is orange and white.
  std::vector<qe::Color> tints;
  for (qe::MeshRenderer* r : w().components<qe::MeshRenderer>())
    if (r->game_object().name() == "Piece") tints.push_back(r->tint);
  // Stops the test here if pieces are missing: the results of the search below are dereferenced,
  // which needs a list that is not empty.
  ASSERT_EQ(tints.size(), 125u);
  // Blue tells the two colours apart: it is high in white and low in orange. A wide gap between
  // the extremes shows that both are present, where pieces of one colour would give almost none.
  const auto [lo, hi] =
      std::minmax_element(tints.begin(), tints.end(), [](auto& a, auto& b) { return a.b < b.b; });
  EXPECT_GT(hi->b - lo->b, 0.4f) << "white pieces and orange ones";
  seconds(0.6);
  EXPECT_FALSE(shown("Canvas/Flash"));
  // Compared exactly, so the view has to return to its place and not merely come near it.
  EXPECT_EQ(camera->view_offset, qe::Vec3(0)) << "the shake is over";
}

TEST_F(Feel, ADiamondTakenGlintsAndPulsesTheCounter) {
  boot();
  start_run();
  frames(1);
  qe::GameObject* counter = obj("Canvas/Hud/Gems");
  const qe::Vec3 rest = counter->transform().local_scale();
  qe::GameObject* gem = w().create_object("Gem");
  gem->set_tag("Daimond");
  Game_Stop::Instance->on_trigger_enter(*gem->add_component<qe::SphereCollider>());
  // Nine frames are 0.15 seconds, while the counter is still enlarged. The later wait of 0.4
  // seconds takes it past the end of the pulse.
  frames(9);
  EXPECT_GT(counter->transform().local_scale().x, rest.x * 1.1f);
  EXPECT_GE(points("RunFx/Sparks"), 10u);
  seconds(0.4);
  // An exact match with the size noted before the pickup, so that repeated pickups cannot make the
  // counter drift larger or smaller.
  EXPECT_EQ(counter->transform().local_scale(), rest);
}

TEST_F(Feel, SpeedWidensTheViewRaisesTheWindAndSendsAirPast) {
  // A stored 0 means sound on and 1 means off. It is written before the boot so that the run
  // starts with it, and the view and the air are checked in both cases.
  for (int sound : {0, 1}) {
    store->set_int("Sound", sound);
    boot();
    seconds(1.1);
    auto* camera = component<qe::Camera>("Main Camera");
    // Read before play is pressed, while the view has not been widened yet.
    const float base = camera->fov;
    tap("Canvas/StartPanal/Play");
    frames(30);
    const float early = camera->fov;
    // Together with the first 30 frames this makes 8 seconds, long enough for the full widening to
    // be reached.
    frames(450);
    EXPECT_GT(early, base);
    EXPECT_NEAR(camera->fov, base + component<RunFx>("RunFx")->widen, 0.01f);
    EXPECT_GT(points("RunFx/Air"), 20u);
    EXPECT_EQ(source_playing(w(), "RunFx"), sound == 0) << "the wind only with sound on";
  }
}

}  // namespace
}  // namespace quillane::testing
