// Overlap queries and the explosion.
#include "physics_fixture.h"

namespace qe::testing {
namespace {

std::vector<std::string> names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->game_object().name());
  return out;
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatItTouchesInCreationOrder) {
  box("Box", {0, 0, 0}, {1, 1, 1});
  GameObject* small = sphere("Small", {3, 0, 0}, 0.5f);
  small->transform().set_local_scale(Vec3(0.4f));  // 0.4 across
  box("Zone", {0, 0, 3}, {1, 1, 1}, true);
  box("Hidden", {0, 0, 0}, {1, 1, 1})->set_active(false);
  box("Burst", {-3, 0, 0}, {1, 1, 1}, false, layer::kBurst);
  body(sphere("Body", {0, 3, 0}, 0.5f), 1, false);

  struct Query {
    Vec3 centre;
    float radius;
    uint32_t mask;
    std::vector<std::string> expected;
  };
  const uint32_t no_burst = kAllLayers & ~(1u << layer::kBurst);
  const std::vector<Query> queries = {
      {{0, 0, 0}, 0.1f, kAllLayers, {"Box"}},
      {{0.6f, 0, 0}, 0.11f, kAllLayers, {"Box"}},
      {{0.62f, 0, 0}, 0.11f, kAllLayers, {}},
      {{2.7f, 0, 0}, 0.11f, kAllLayers, {"Small"}},
      {{2.7f, 0, 0}, 0.09f, kAllLayers, {}},
      {{0, 0, 2.4f}, 0.2f, kAllLayers, {"Zone"}},
      {{0, 2.4f, 0}, 0.2f, kAllLayers, {"Body"}},
      {{0, 0, 0}, 10, kAllLayers, {"Box", "Small", "Zone", "Burst", "Body"}},
      {{0, 0, 0}, 10, no_burst, {"Box", "Small", "Zone", "Body"}},
      {{0, 0, 0}, 10, 1u << layer::kBurst, {"Burst"}},
  };
  for (int round = 0; round < 2; ++round) {  // before the first step and after it
    for (const Query& q : queries)
      EXPECT_EQ(names(phys->overlap_sphere(q.centre, q.radius, q.mask)), q.expected)
          << "at " << q.centre.x << "," << q.centre.y << "," << q.centre.z << " r " << q.radius;
    steps(1);
  }
}

TEST_F(PhysicsTest, OverlapSphereSeesMovesMadeSinceTheLastStep) {
  GameObject* b = box("Box", {0, 0, 0}, {1, 1, 1});
  steps(1);
  b->transform().set_position({10, 0, 0});
  EXPECT_TRUE(phys->overlap_sphere({0, 0, 0}, 0.5f).empty());
  EXPECT_EQ(names(phys->overlap_sphere({10, 0, 0}, 0.5f)), std::vector<std::string>{"Box"});
  b->set_active(false);
  EXPECT_TRUE(phys->overlap_sphere({10, 0, 0}, 0.5f).empty());
}

// The query's own test of boxes and spheres stands in for Bullet's closest points: the same colliders, box
// edges and corners rounded by the collision margin as Bullet's are, for boxes turned or not, thin or thick,
// triggers, layers, a body of two parts and a kinematic one. Many spheres of every size are thrown at them,
// most of them grazing something.
TEST_F(PhysicsTest, OverlapSphereMeetsWhatBulletsClosestPointsMeet) {
  box("Road", {0, -1, 0}, {6, 1, 20});
  box("Thin", {2, 1, 0}, {0.02f, 2, 3});
  box("Zone", {-2, 1, 2}, {1, 1, 1}, true);
  box("Burst", {0, 2, -3}, {1, 1, 1}, false, layer::kBurst);
  GameObject* turned = box("Turned", {-2, 1, -2}, {1, 0.5f, 2});
  turned->transform().set_rotation(glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 0.5f))));
  GameObject* flat = box("Flat", {3, 0.5f, 4}, {2, 0.1f, 2});
  flat->transform().set_rotation(glm::angleAxis(0.3f, Vec3(0, 1, 0)));
  sphere("Ball", {0, 1, 3}, 0.5f);
  sphere("Pickup", {1, 1, -1}, 0.7f, true);
  GameObject* two = world->create_object("Two");
  two->transform().set_position({-1, 3, 0});
  body(two, 1, false);
  for (Vec3 at : {Vec3(0.5f, 0, 0), Vec3(-0.5f, 0.2f, 0)}) {
    GameObject* part = box("Part", {0, 0, 0}, {0.6f, 0.6f, 0.6f});
    part->set_parent(two, false);
    part->transform().set_local_position(at);
  }
  GameObject* slider = box("Slider", {1, 0.5f, 5}, {1, 1, 1});
  body(slider)->is_kinematic = true;
  steps(1);

  uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return float(seed >> 40) / float(1 << 24);
  };
  const uint32_t masks[] = {kAllLayers, kAllLayers & ~(1u << layer::kBurst), 1u << layer::kBurst};
  int met = 0;
  for (int i = 0; i < 4000; ++i) {
    const Vec3 centre(next() * 10 - 5, next() * 6 - 2, next() * 14 - 7);
    const float radius = 0.02f + next() * next() * 3;
    const uint32_t mask = masks[i % 3];
    phys->set_exact_queries(true);
    const std::vector<std::string> own = names(phys->overlap_sphere(centre, radius, mask));
    phys->set_exact_queries(false);
    const std::vector<std::string> bullet = names(phys->overlap_sphere(centre, radius, mask));
    met += int(own.size());
    ASSERT_EQ(own, bullet) << "at " << centre.x << "," << centre.y << "," << centre.z << " r " << radius;
  }
  EXPECT_GT(met, 1000) << "the spheres meet things";
}

TEST(ExplosionLaw, StrengthFallsLinearlyAndTheLoweredCentreLifts) {
  struct Case {
    Vec3 body;
    Vec3 expected;
  };
  const float f = 50, r = 4, up = 0.4f;
  const Vec3 c(1, 2, 3);
  const std::vector<Case> cases = {
      {c, Vec3(0, 50, 0)},                                          // at the centre: straight up
      {c + Vec3(2, 0, 0), glm::normalize(Vec3(2, up, 0)) * 25.0f},  // half way: half the force, lifted
      {c + Vec3(0, -1, 0), Vec3(0, -37.5f, 0)},                     // below the lowered centre: pushed down
      {c + Vec3(0, 0, 3), glm::normalize(Vec3(0, up, 3)) * 12.5f},
      {c + Vec3(0, 0, 4), Vec3(0)},  // at the radius: nothing
      {c + Vec3(5, 0, 0), Vec3(0)},
  };
  for (const Case& k : cases) {
    const Vec3 got = explosion_force(k.body, f, c, r, up);
    EXPECT_NEAR(glm::length(got - k.expected), 0, 1e-4f) << k.body.x << "," << k.body.y << "," << k.body.z;
  }
  EXPECT_EQ(explosion_force(c + Vec3(1, 0, 0), f, c, 0, up), Vec3(0)) << "no radius, no push";
}

// Spheres far enough apart not to touch each other get exactly the law's velocity change: force / mass *
// step.
TEST_F(PhysicsTest, ExplosionActsAsAForceOverOneStep) {
  const Vec3 centre(0, 1, 0);
  std::vector<Rigidbody*> bodies;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z)
        bodies.push_back(body(sphere("Piece", centre + Vec3(x, y, z), 0.2f), 0.4f));
  for (Rigidbody* b : bodies) b->add_explosion_force(50, centre, 4, 0.4f);
  steps(1);
  for (Rigidbody* b : bodies) {
    const Vec3 p = b->transform().position() - b->velocity() * Clock::kFixedStep;
    const Vec3 expected = explosion_force(p, 50, centre, 4, 0.4f) / 0.4f * Clock::kFixedStep +
                          Vec3(0, -9.81f, 0) * Clock::kFixedStep;
    EXPECT_NEAR(glm::length(b->velocity() - expected), 0, 1e-4f);
  }
}

// The crash: 125 spheres 0.4 across and of mass 0.4 are laid as a touching 5x5x5 grid around the ball and
// pushed by an explosion of force 50, radius 4, upward 0.4, found by an overlap query in the same frame they
// were made. Neighbours pushed at different speeds bump into each other, so each one is checked for
// direction, and the whole burst for the total push.
TEST_F(PhysicsTest, ExplosionPushesTheBurstOutwardAndUpwardAndNothingBeyondItsRadius) {
  box("Road", {0, -1, 0}, {20, 1, 20});
  const Vec3 centre(0, 1, 0);
  const float size = 0.4f, force = 50, radius = 4, up = 0.4f;
  std::vector<Rigidbody*> burst, far;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 5; ++z) {
        GameObject* o =
            sphere("Piece", centre + size * Vec3(x - 2, y - 2, z - 2), 0.5f, false, layer::kBurst);
        o->transform().set_local_scale(Vec3(size));
        burst.push_back(body(o, size));
      }
  for (Vec3 d : {Vec3(4.5f, 0, 0), Vec3(-4.5f, 0, 0), Vec3(0, 0, 4.5f), Vec3(0, 4.5f, 0)})
    far.push_back(body(sphere("Far", centre + d, 0.2f), 0.4f, false));
  std::vector<Rigidbody*> found;
  for (Collider* c : phys->overlap_sphere(centre, radius))
    if (Rigidbody* b = c->attached_rigidbody()) found.push_back(b);
  ASSERT_EQ(found.size(), 125u) << "the far ones are out of reach";
  std::vector<Vec3> start;
  for (Rigidbody* b : burst) start.push_back(b->transform().position());
  for (Rigidbody* b : found) phys->add_explosion_force(*b, force, centre, radius, up);
  for (Rigidbody* f : far) phys->add_explosion_force(*f, force, centre, radius, up);

  steps(1);
  const float dt = Clock::kFixedStep;
  const Vec3 lowered = centre - Vec3(0, up, 0);
  Vec3 total(0), expected_total(0);
  for (size_t i = 0; i < burst.size(); ++i) {
    const Vec3 dv = burst[i]->velocity() - Vec3(0, -9.81f, 0) * dt;
    const Vec3 away = start[i] - lowered;
    if (glm::length(away) < 1e-4f)
      EXPECT_GT(dv.y, 0) << "the one at the lowered centre goes straight up";
    else
      EXPECT_GT(glm::dot(dv, away), 0) << "pushed away from the lowered centre";
    total += dv;
    expected_total += explosion_force(start[i], force, centre, radius, up) / size * dt;
  }
  EXPECT_NEAR(glm::length(total - expected_total), 0, 1e-3f * glm::length(expected_total) + 1e-3f);
  EXPECT_GT(total.y / 125, 0.1f) << "the burst as a whole is lifted";
  for (Rigidbody* f : far) EXPECT_EQ(f->velocity(), Vec3(0));
}

}  // namespace
}  // namespace qe::testing
