// Bodies made of several colliders, bodies coming and going, copies, scene fields and bad data.
#include "physics_fixture.h"

namespace qe::testing {
namespace {

// The wing and the pickup have no Rigidbody, so both report the ship's as theirs and fall with it.
// The road's top is at 0.5 and the ship is 1 high, so its centre must come to rest at 0.5 + 0.5 =
// 1.0, with the wing level beside it.
TEST_F(PhysicsTest, CollidersBelowABodyMoveWithIt) {
  box("Road", {0, 0, 0}, {20, 1, 20});
  GameObject* ship = box("Ship", {0, 3, 0}, {1, 1, 1});
  Rigidbody* rb = body(ship);
  GameObject* wing = world->create_object("Wing", ship);
  wing->transform().set_local_position({2, 0, 0});
  auto* wc = wing->add_component<BoxCollider>();
  // The wing is put together by hand rather than through box(), so it gets its own Recorder for
  // its hits to be counted.
  wing->add_component<Recorder>();
  GameObject* pickup = sphere("Pickup", {0, 0, 0}, 1.5f, true);
  pickup->set_parent(ship, false);
  box("Gem", {0, 1, 1.2f}, {0.2f, 0.2f, 0.2f}, true);  // within the pickup's reach, clear of the boxes
  EXPECT_EQ(wc->attached_rigidbody(), rb);
  EXPECT_EQ(pickup->get_component<SphereCollider>()->attached_rigidbody(), rb);
  steps(240);
  EXPECT_NEAR(y(ship), 1.0f, 0.02f);
  EXPECT_NEAR(y(wing), 1.0f, 0.02f) << "the wing rests on the road too";
  EXPECT_NEAR(wing->transform().position().x - ship->transform().position().x, 2.0f, 0.01f);
  EXPECT_EQ(count("hit Wing Road"), 1u);
  // The body's object hears about what its colliders meet: its own box, the wing, and the pickup's gem.
  EXPECT_EQ(count("hit Ship Road"), 2u);
  EXPECT_EQ(count("enter Pickup Gem"), 1u);
  EXPECT_EQ(count("enter Ship Gem"), 1u);
  // The gem is told which collider's object it met, the pickup, and not which body that collider
  // belongs to. In the other direction both the pickup and the ship hear of the gem.
  EXPECT_EQ(count("enter Gem Ship"), 0u);
  EXPECT_EQ(count("enter Gem Pickup"), 1u);
}

// A collider without a Rigidbody hangs still at exactly 5. Once it has a body, 30 steps (0.25 s)
// of gravity drop it by about 0.3, well past the 4.9 limit.
TEST_F(PhysicsTest, ARigidbodyAddedLaterTakesOverAndItsRemovalLeavesAStaticCollider) {
  GameObject* ball = sphere("Ball", {0, 5, 0}, 0.5f);
  steps(30);
  EXPECT_EQ(y(ball), 5.0f);
  Rigidbody* rb = body(ball);
  steps(30);
  EXPECT_LT(y(ball), 4.9f);
  world->destroy(rb);
  steps(1);
  // The height is read one step after the removal, so the body is gone by then and the later
  // comparison can be exact.
  const float at = y(ball);
  steps(30);
  EXPECT_EQ(y(ball), at);
  EXPECT_EQ(ball->get_component<SphereCollider>()->attached_rigidbody(), nullptr);
  EXPECT_EQ(phys->overlap_sphere({0, at, 0}, 0.1f).size(), 1u) << "still there, static";
}

// The original is moving at 10 along z when it is copied, and the copy must not inherit that. Only
// z is compared, because the step that brings the copy into the physics world already lets gravity
// change y.
TEST_F(PhysicsTest, ACopyOfALiveBodyHasItsOwnBodyAndStartsAtRest) {
  GameObject* ball = sphere("Ball", {0, 50, 0}, 0.5f);
  body(ball)->set_velocity({0, 0, 10});
  steps(10);
  GameObject* copy = world->spawn_copy(ball, {5, 50, 0});
  steps(1);
  EXPECT_EQ(phys->objects_in_bullet(), 2u);
  EXPECT_NEAR(copy->get_component<Rigidbody>()->velocity().z, 0, 1e-6f);
  world->destroy(ball);
  steps(30);
  EXPECT_EQ(phys->objects_in_bullet(), 1u);
  // The copy goes on falling after the original is destroyed, which shows that the two share no
  // body.
  EXPECT_LT(y(copy), 50.0f);
  EXPECT_NEAR(copy->transform().position().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, SceneDataSetsTheFields) {
  const auto templates = parse_template_text(R"({"templates": [
    {"name": "Piece", "scale": [2, 2, 2], "components": [
      {"type": "BoxCollider", "size": [1, 0.5, 2], "center": [0, 1, 0], "is_trigger": true, "layer": 3},
      {"type": "SphereCollider", "radius": 0.25, "layer": 2},
      {"type": "Rigidbody", "mass": 0.4, "use_gravity": false, "is_kinematic": true, "drag": 1,
       "angular_drag": 2, "solver_iterations": 4}]}]})",
                                             "fixture");
  GameObject* o = world->spawn(templates.at(0), {0, 0, 0});
  auto* b = o->get_component<BoxCollider>();
  auto* s = o->get_component<SphereCollider>();
  auto* r = o->get_component<Rigidbody>();
  EXPECT_EQ(b->size, Vec3(1, 0.5f, 2));
  EXPECT_EQ(b->center, Vec3(0, 1, 0));
  EXPECT_TRUE(b->is_trigger());
  EXPECT_EQ(b->layer, layer::kSweeper);
  EXPECT_EQ(s->radius, 0.25f);
  EXPECT_EQ(s->layer, layer::kBurst);
  EXPECT_FALSE(s->is_trigger());
  EXPECT_EQ(r->mass, 0.4f);
  EXPECT_FALSE(r->use_gravity);
  EXPECT_TRUE(r->is_kinematic);
  EXPECT_EQ(r->drag, 1.0f);
  EXPECT_EQ(r->angular_drag, 2.0f);
  EXPECT_EQ(r->solver_iterations, 4);
  // The trigger is 2 x 1 x 4 and its centre 2 up, with the object's scale.
  steps(1);
  // The probes sit 0.1 either side of a face: half the depth is 2, so z 1.9 overlaps and 2.1 does
  // not; the top is at 2 + 0.5 = 2.5, so 2.4 overlaps and 2.6 does not. The mask picks layer 3
  // alone, which keeps the object's sphere on layer 2 out of the counts.
  EXPECT_EQ(phys->overlap_sphere({0, 2, 1.9f}, 0.05f, 1u << layer::kSweeper).size(), 1u);
  EXPECT_EQ(phys->overlap_sphere({0, 2, 2.1f}, 0.05f, 1u << layer::kSweeper).size(), 0u);
  EXPECT_EQ(phys->overlap_sphere({0, 2.4f, 0}, 0.05f, 1u << layer::kSweeper).size(), 1u);
  EXPECT_EQ(phys->overlap_sphere({0, 2.6f, 0}, 0.05f, 1u << layer::kSweeper).size(), 0u);
}

// The height of -1 is taken as 1, so the road's top is still at 0.5 and the ball of radius 0.5 can
// rest at 1.0. Each bad value is logged with its replacement, and the simulation carries on.
TEST_F(PhysicsTest, BadFieldsAreReportedAndFallBack) {
  GameObject* road = box("Road", {0, 0, 0}, {10, -1, 10}, false, 40);
  GameObject* ball = sphere("Ball", {0, 2, 0}, 0.5f);
  body(ball, 0)->solver_iterations = 0;
  steps(240);
  const Log& log = world->log();
  EXPECT_TRUE(log.contains("physics: BoxCollider on 'Road': layer 40 is not in 0..31; using layer 0"));
  EXPECT_TRUE(log.contains(
      "physics: BoxCollider on 'Road': size has a side that is not positive; using its length, at "
      "least 1 mm"));
  EXPECT_TRUE(log.contains("physics: Rigidbody on 'Ball': mass 0.000000 is not positive; using 0.001"));
  EXPECT_TRUE(log.contains("physics: Rigidbody on 'Ball': solver_iterations 0 is not positive; using 1"));
  EXPECT_NEAR(y(ball), 1.0f, 0.02f) << "still lands on the road";
  (void)road;
}

// A sphere made inside a box (the crash's lowest pieces start in the road) leaves it through the nearest
// face.
TEST_F(PhysicsTest, ASphereSunkInABoxLeavesThroughTheNearestFace) {
  // Each start is closest to one face of the 2 x 1 x 2 block. The last, for example, is 0.3 from
  // the -z face, 0.4 from the top and 0.8 from the +x face, so it must leave by -z.
  struct Case {
    Vec3 at;
    Vec3 way;  // the face it must leave by
  } cases[] = {{{0, 0.3f, 0}, {0, 1, 0}},
               {{0, -0.35f, 0.1f}, {0, -1, 0}},
               {{0.8f, 0, 0}, {1, 0, 0}},
               {{0.2f, 0.1f, -0.7f}, {0, 0, -1}}};
  box("Block", {0, 0, 0}, {2, 1, 2});
  for (const Case& c : cases) {
    GameObject* s = sphere("Piece", c.at, 0.2f);
    body(s, 0.4f, false);
    steps(60);
    const Vec3 p = s->transform().position();
    const float out = glm::dot(p, c.way);
    const float half = glm::dot(Vec3(1, 0.5f, 1), glm::abs(c.way));
    // A sphere of radius 0.2 is fully clear at half + 0.2, so this allows 0.05 of overlap. Leaving
    // by the top, where half is 0.5, needs y above 0.65.
    EXPECT_GT(out, half + 0.15f) << "from (" << c.at.x << ", " << c.at.y << ", " << c.at.z << ")";
    // The part along the exit direction is taken out of both the end and the start position, which
    // leaves the sideways drift.
    EXPECT_LT(glm::length(p - c.way * out - (c.at - c.way * glm::dot(c.at, c.way))), 0.1f)
        << "straight out, from (" << c.at.x << ", " << c.at.y << ", " << c.at.z << ")";
    // The piece is removed and a step run before the next case, so that two pieces never meet
    // inside the block.
    world->destroy(s);
    steps(1);
  }
}

}  // namespace
}  // namespace qe::testing
