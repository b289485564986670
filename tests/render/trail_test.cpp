#include <algorithm>

#include "platform/render/frame_plan.h"
#include "platform/render/particles.h"
#include "platform/render/trail_renderer.h"
#include "render_test_support.h"

namespace qe {
namespace {

struct TrailWorld : test::RenderWorld {
  TrailWorld() {
    camera(Vec3(0, 5, -10));
    ball = world->create_object("Ball");
    trail = ball->add_component<TrailRenderer>();
    trail->time = 0.4f;
  }
  // Moves the ball 0.2 units along +z per frame.
  void roll(int frames) {
    for (int i = 0; i < frames; ++i) {
      ball->transform().set_position(ball->transform().position() + Vec3(0, 0, 0.2f));
      world->frame(1.0f / 60.0f);
    }
  }
  GameObject* ball;
  TrailRenderer* trail;
};

TEST(Trail, PointsLiveForTheTrailsTime) {
  TrailWorld tw;
  tw.roll(12);
  EXPECT_EQ(tw.trail->points().size(), 12u);
  EXPECT_EQ(tw.trail->points().back().position, tw.ball->transform().position());
  tw.roll(60);
  // 0.4 s at 60 frames a second: 24 live points, and one just expired point that the tail fades into.
  EXPECT_NEAR(double(tw.trail->points().size()), 25.0, 1.0);
  const double now = tw.world->clock().time();
  EXPECT_GE(now - tw.trail->points().front().time, 0.4 - 1e-6);
  EXPECT_LT(now - tw.trail->points()[1].time, 0.4);
  EXPECT_EQ(tw.renderer->stats().trails, 1);
}

TEST(Trail, AStillObjectAddsNoPoints) {
  TrailWorld tw;
  tw.roll(5);
  const size_t n = tw.trail->points().size();
  tw.world->run_frames(5);
  EXPECT_LE(tw.trail->points().size(), n);
}

TEST(Trail, HidingClearsItAndShowingStartsAfresh) {
  TrailWorld tw;
  tw.roll(10);
  tw.ball->set_active(false);
  tw.roll(1);
  EXPECT_TRUE(tw.trail->points().empty());
  tw.roll(30);  // moves while hidden (a jump): nothing is emitted
  EXPECT_TRUE(tw.trail->points().empty());
  tw.ball->set_active(true);
  tw.roll(1);
  ASSERT_EQ(tw.trail->points().size(), 1u) << "no segment back to where the ball was hidden";
  EXPECT_EQ(tw.trail->points()[0].position, tw.ball->transform().position());
}

TEST(Trail, RibbonNarrowsAndFadesWithAge) {
  TrailWorld tw;
  tw.trail->start_width = 1.0f;
  tw.trail->end_width = 0.2f;
  tw.trail->set_color(Color(0.2f, 0.4f, 1.0f, 0.65f));
  tw.roll(40);
  FramePlan plan;
  plan.build(540, 960, tw.world->clock().time(), UiDrawList{});
  ASSERT_GE(plan.trail_vertices.size(), 6u);
  EXPECT_EQ(plan.trail_vertices.size() % 6, 0u);
  // The newest end (last segment, far corner) is at full colour and width; the oldest end is transparent.
  const TrailVertex& head = plan.trail_vertices.back();
  EXPECT_NEAR(head.color.a, 0.65f, 0.02f);
  EXPECT_EQ(Vec3(head.color), Vec3(0.2f, 0.4f, 1.0f));
  EXPECT_NEAR(plan.trail_vertices.front().color.a, 0.0f, 1e-4f);
  const Vec3 left = plan.trail_vertices[plan.trail_vertices.size() - 1].position;
  const Vec3 right = plan.trail_vertices[plan.trail_vertices.size() - 2].position;
  EXPECT_NEAR(glm::distance(left, right), 1.0f, 0.05f);
  EXPECT_NEAR(glm::distance(plan.trail_vertices[0].position, plan.trail_vertices[1].position), 0.2f, 0.02f);
}

TEST(Trail, ACopyStartsWithNoPoints) {
  TrailWorld tw;
  tw.roll(10);
  GameObject* copy = tw.world->spawn_copy(tw.ball, Vec3(5, 0, 0));
  EXPECT_TRUE(copy->get_component<TrailRenderer>()->points().empty());
  EXPECT_EQ(tw.world->components<TrailRenderer>().size(), 2u);
}

TEST(Trail, AFlatRibbonLiesOnTheGroundAndTurnsWithoutFolding) {
  TrailWorld tw;
  tw.trail->flat = true;
  tw.trail->offset = Vec3(0, -0.5f, 0);
  tw.ball->transform().set_position(Vec3(0, 0.5f, 0));
  // Forward, then a hard sidestep of a unit a frame, then forward again.
  tw.roll(10);
  for (int i = 0; i < 4; ++i) {
    tw.ball->transform().set_position(tw.ball->transform().position() + Vec3(1, 0, 0.2f));
    tw.world->frame(1.0f / 60.0f);
  }
  tw.roll(10);
  FramePlan plan;
  plan.build(540, 960, tw.world->clock().time(), UiDrawList{});
  ASSERT_GE(plan.trail_vertices.size(), 6u);
  // Quads of (left, right) corners in order: flat on the ground, and neither edge ever runs back against the
  // way the ribbon goes, so it never folds over itself.
  for (size_t q = 0; q + 5 < plan.trail_vertices.size(); q += 6) {
    const Vec3 l0 = plan.trail_vertices[q].position, r0 = plan.trail_vertices[q + 1].position;
    const Vec3 r1 = plan.trail_vertices[q + 2].position, l1 = plan.trail_vertices[q + 5].position;
    EXPECT_NEAR(l0.y, 0.0f, 1e-4f);
    EXPECT_NEAR(r1.y, 0.0f, 1e-4f);
    const Vec3 forward = (l1 + r1) - (l0 + r0);
    EXPECT_GE(glm::dot(l1 - l0, forward), -1e-5f) << "quad " << q / 6;
    EXPECT_GE(glm::dot(r1 - r0, forward), -1e-5f) << "quad " << q / 6;
  }
}

TEST(Particles, APoolOfFixedSizeAgesInGameTimeAndGivesTheOldestPlaceToTheNew) {
  test::RenderWorld rw;
  rw.camera(Vec3(0, 0, -10));
  auto* p = rw.world->create_object("Sparks")->add_component<Particles>();
  p->capacity = 4;
  p->gravity = Vec3(0);
  p->drag = 0;
  rw.world->frame(1.0f / 60.0f);
  for (int i = 0; i < 6; ++i) p->emit(Vec3(float(i), 0, 0), Vec3(0, 1, 0), Color(1), 0.1f, 1.0f);
  ASSERT_EQ(p->points().size(), 4u);
  std::vector<float> xs;
  for (const auto& pt : p->points()) xs.push_back(pt.position.x);
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{2, 3, 4, 5})) << "the two oldest gave their places";
  const size_t capacity = p->points().capacity();
  rw.world->frame(0.25f);
  rw.world->frame(0.25f);
  EXPECT_NEAR(p->points().front().position.y, 0.5f, 1e-4f);
  // A held game holds them too.
  rw.world->hold("pause", true);
  rw.world->frame(1.0f);
  EXPECT_EQ(p->points().size(), 4u);
  rw.world->hold("pause", false);
  for (int i = 0; i < 3; ++i) rw.world->frame(0.2f);
  EXPECT_TRUE(p->points().empty()) << "a point lives its life and goes";
  EXPECT_EQ(p->points().capacity(), capacity);
}

}  // namespace
}  // namespace qe
