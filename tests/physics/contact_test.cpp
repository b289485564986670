// Contacts: resting, collision begins, the swept test for teleports, Transform writes.
#include "physics_fixture.h"

namespace qe::testing {
namespace {

// Two seconds are enough to fall and settle, and the next 1200 steps are the ten seconds of rest.
// The height is sampled after every step, since a check at the end alone would miss a brief sink
// or bounce.
TEST_F(PhysicsTest, FallingSphereLandsAndRestsOnABoxForTenSeconds) {
  box("Road", {0, 0, 0}, {10, 1, 10});  // top at 0.5
  GameObject* ball = sphere("Ball", {0, 3, 0}, 0.5f);
  body(ball);
  steps(240);
  EXPECT_NEAR(y(ball), 1.0f, 0.01f);
  float lo = y(ball), hi = y(ball);
  for (int i = 0; i < 1200; ++i) {
    steps(1);
    lo = std::min(lo, y(ball));
    hi = std::max(hi, y(ball));
  }
  EXPECT_GT(lo, 0.99f) << "sinks";
  EXPECT_LT(hi - lo, 0.002f) << "jitters";
  // The whole list is compared, so a contact that began again while the ball rested would fail
  // here, as would a change in the order of the two reports.
  EXPECT_EQ(events, (std::vector<std::string>{"hit Road Ball", "hit Ball Road"}));
}

// The ball never rests: it is driven over the seams of a road made of many boxes, as in a run.
TEST_F(PhysicsTest, BallDrivenAlongARoadOfBoxesStaysOnItAndHitsEachPieceOnce) {
  // Piece i covers z from 10 * i to 10 * i + 10, so the pieces meet end to end. At 110 units a
  // second the ball moves about 0.92 a step and crosses a seam roughly every 11 steps.
  const int pieces = 120;
  for (int i = 0; i < pieces; ++i) box("Road" + std::to_string(i), {0, 0, 10.0f * i + 5}, {6, 1, 10});
  GameObject* ball = sphere("Ball", {0, 1, 1}, 0.5f, false, layer::kBall);
  body(ball);
  push(ball, {0, 0, 110});
  // The first quarter second is left out of the height range, which is measured from here on.
  steps(30);
  float lo = y(ball), hi = y(ball);
  for (int i = 0; i < 1200 && ball->transform().position().z < 10.0f * pieces - 5; ++i) {
    steps(1);
    lo = std::min(lo, y(ball));
    hi = std::max(hi, y(ball));
  }
  // Being past 1000 means that pieces 0 to 99 have all been crossed, which the count of hits below
  // relies on.
  EXPECT_GT(ball->transform().position().z, 1000.0f);
  EXPECT_GT(lo, 0.99f);
  EXPECT_LT(hi, 1.01f) << "the seams throw the ball up";
  for (int i = 0; i < 100; ++i) EXPECT_EQ(count("hit Ball Road" + std::to_string(i)), 1u) << i;
}

// Resting on the road must not report again, but leaving it and landing must. A jump at 5 has the
// ball near 1.9 after 0.25 s and back down after about 1 s, well within the 300 steps.
TEST_F(PhysicsTest, CollisionBeginsOncePerContact) {
  box("Road", {0, 0, 0}, {10, 1, 10});
  GameObject* ball = sphere("Ball", {0, 1.2f, 0}, 0.5f);
  Rigidbody* rb = body(ball);
  steps(360);
  EXPECT_EQ(count("hit Ball Road"), 1u);
  rb->add_velocity({0, 5, 0});  // a jump
  steps(30);
  EXPECT_GT(y(ball), 1.5f);
  steps(300);
  EXPECT_NEAR(y(ball), 1.0f, 0.01f);
  EXPECT_EQ(count("hit Ball Road"), 2u);
  EXPECT_EQ(count("hit Road Ball"), 2u);
}

// One wall and one ball speed; the wall's centre is at z = 20 + offset.
struct WallCase {
  float thickness;
  float speed;
  float offset;  // where the wall sits between two steps' positions
};

class TunnellingTest : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

// The ball is moved forward through its Transform every step; the wall must report however thin it is and
// however far one step jumps.
TEST_P(TunnellingTest, BallDrivenThroughItsTransformNeverPassesAWallUnreported) {
  // Ball and wall overlap along z only while their centres are within 0.5 + thickness / 2. For a
  // wall 1 thick that is a stretch of 2 units, which a step of 3.3 can clear: with offset 1.6 the
  // wall spans 21.1 to 22.1, while the ball goes from about 20 to 23.3 and touches it at neither
  // end.
  const WallCase c = GetParam();
  box("Road", {0, 0, 100}, {6, 1, 200});
  box("Wall", {0, 1.5f, 20 + c.offset}, {6, 2, c.thickness});
  GameObject* ball = sphere("Ball", {0, 1, 0}, 0.5f, false, layer::kBall);
  body(ball);
  push(ball, {0, 0, c.speed});
  steps(120);
  // The ball must have got beyond the wall, or the single hit would say nothing about passing
  // through it.
  EXPECT_GT(ball->transform().position().z, 25.0f);
  EXPECT_EQ(count("hit Ball Wall"), 1u);
  EXPECT_EQ(count("hit Wall Ball"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Walls, TunnellingTest,
                         ::testing::Values(WallCase{1, 110, 0}, WallCase{1, 110, 0.37f},
                                           WallCase{1, 110, 0.71f}, WallCase{0.1f, 110, 0.2f},
                                           WallCase{0.1f, 110, 0.6f},
                                           // One step jumps 3.3 units: only the sweep sees these walls.
                                           WallCase{1, 400, 1.6f}, WallCase{0.05f, 400, 1.3f},
                                           WallCase{0.05f, 400, 2.0f}, WallCase{0.05f, 400, 2.9f}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // fractions become whole hundredths: a thickness of 0.05 at speed 400
                           // and offset 1.3 gives Thick5cm_At400_Offset130.
                           const WallCase& c = info.param;
                           return "Thick" + std::to_string(int(c.thickness * 100)) + "cm_At" +
                                  std::to_string(int(c.speed)) + "_Offset" +
                                  std::to_string(int(c.offset * 100));
                         });

TEST_F(PhysicsTest, TransformWritesMoveTheBodyAtOnceAndKeepItsVelocity) {
  GameObject* ball = sphere("Ball", {0, 50, 0}, 0.5f);
  Rigidbody* rb = body(ball);
  rb->set_velocity({3, 0, 0});
  steps(60);
  const float vy = rb->velocity().y;
  EXPECT_NEAR(vy, -9.81f * 0.5f, 0.05f);
  // Steering: sideways writes every frame, forward writes every step.
  for (int i = 0; i < 60; ++i) {
    // The position is read afresh each time, so the write changes z alone and keeps the x and y
    // that the last step produced. The jump of 1 a step must not turn into velocity either.
    Vec3 p = ball->transform().position();
    ball->transform().set_position({p.x, p.y, p.z + 1});
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
  }
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f) << "gravity goes on as if nothing was written";
  EXPECT_NEAR(ball->transform().position().z, 60.0f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().x, 3.0f, 0.01f);
}

// After 0.25 s gravity has taken about 2.45 off the 34, leaving 31.55. Adding -70 shows in
// velocity() at once, before another step, as about -38.45.
TEST_F(PhysicsTest, JumpVelocitiesAddToGravity) {
  box("Road", {0, 0, 0}, {10, 1, 10});
  GameObject* ball = sphere("Ball", {0, 1, 0}, 0.5f);
  Rigidbody* rb = body(ball);
  steps(10);
  rb->add_velocity({0, 34, 0});
  steps(30);  // 0.25 s
  EXPECT_NEAR(rb->velocity().y, 34 - 9.81f * 0.25f, 0.1f);
  rb->add_velocity({0, -70, 0});
  EXPECT_NEAR(rb->velocity().y, 34 - 9.81f * 0.25f - 70, 0.1f);
  steps(120);
  EXPECT_NEAR(y(ball), 1.0f, 0.02f) << "lands on the road, not through it";
}

// Both ways of taking the road out are tried, hiding its object and disabling its collider. The
// ball is asleep the first time, so it has to be woken for gravity to act on it again.
TEST_F(PhysicsTest, HiddenAndDisabledCollidersTakeNoPart) {
  GameObject* road = box("Road", {0, 0, 0}, {10, 1, 10});
  GameObject* ball = sphere("Ball", {0, 1, 0}, 0.5f);
  Rigidbody* rb = body(ball);
  steps(360);
  EXPECT_TRUE(rb->is_sleeping());
  EXPECT_EQ(phys->objects_in_bullet(), 2u);
  road->set_active(false);
  steps(1);
  EXPECT_EQ(phys->objects_in_bullet(), 1u);
  steps(60);
  EXPECT_LT(y(ball), 0.0f) << "falls once the road is hidden, even from rest";
  road->set_active(true);
  // The ball has dropped below the road's top by now, so it is lifted clear before it can land
  // again.
  ball->transform().set_position({0, 3, 0});
  steps(240);
  EXPECT_NEAR(y(ball), 1.0f, 0.01f) << "the road is back";
  road->get_component<BoxCollider>()->set_enabled(false);
  steps(60);
  EXPECT_LT(y(ball), 0.0f);
}

// A sliding hazard is a static collider moved through its Transform: it still meets a body asleep in its way.
TEST_F(PhysicsTest, StaticColliderMovedIntoASleepingBodyWakesAndHitsIt) {
  box("Road", {0, 0, 0}, {20, 1, 20});
  GameObject* ball = sphere("Ball", {0, 1, 0}, 0.5f);
  Rigidbody* rb = body(ball);
  steps(360);
  // The rest means nothing unless the ball is asleep, so the test stops here if it is not.
  ASSERT_TRUE(rb->is_sleeping());
  GameObject* hazard = box("Hazard", {-5, 1, 0}, {1, 1, 1});
  push(hazard, {10, 0, 0});
  // In these 0.5 s the hazard travels from x -5 to 0. Its face reaches the ball after 0.4 s, when
  // its centre is at -1, and the remaining time pushes the ball along.
  steps(60);
  EXPECT_EQ(count("hit Ball Hazard"), 1u);
  EXPECT_GT(ball->transform().position().x, 0.5f) << "pushed along";
}

// The free ball starts at x 20, beyond the road's edge at 5, so no contact disturbs its velocity.
// With drag 2 and a step of 1/120 s, 10 becomes 10 / (1 + 2 / 120), about 9.84.
TEST_F(PhysicsTest, GravityAndDragFollowTheirLaws) {
  EXPECT_EQ(phys->gravity(), Vec3(0, -9.81f, 0));
  GameObject* resting = sphere("Resting", {0, 1, 0}, 0.5f);
  box("Road", {0, 0, 0}, {10, 1, 10});
  Rigidbody* sleeper = body(resting);
  GameObject* free = sphere("Free", {20, 0, 0}, 0.5f);
  Rigidbody* rb = body(free);
  rb->drag = 2;
  steps(360);
  ASSERT_TRUE(sleeper->is_sleeping());
  phys->set_gravity({0, 20, 0});  // up
  rb->set_velocity({10, 0, 0});
  const Vec3 v0 = rb->velocity();
  steps(1);
  const float dt = Clock::kFixedStep;
  EXPECT_NEAR(rb->velocity().x, v0.x / (1 + 2 * dt), 1e-4f) << "drag: 1 / (1 + drag * step) each step";
  // The ball is woken explicitly, so the test does not depend on whether a change of gravity wakes
  // sleeping bodies.
  sleeper->wake_up();
  steps(60);
  EXPECT_GT(y(resting), 1.5f) << "a body asleep when gravity changed falls the new way once awake";
}

// The ball is already falling when time stops, so it has a velocity that could still move it. The
// position must stay exactly equal, and one step after time resumes is enough to see it drop.
TEST_F(PhysicsTest, NothingMovesWhileTimeIsStopped) {
  GameObject* ball = sphere("Ball", {0, 5, 0}, 0.5f);
  body(ball);
  steps(10);
  const Vec3 p = ball->transform().position();
  world->clock().set_time_scale(0);
  steps(60);
  EXPECT_EQ(ball->transform().position(), p);
  world->clock().set_time_scale(1);
  steps(1);
  EXPECT_LT(y(ball), p.y);
}

}  // namespace
}  // namespace qe::testing
