// Trigger enter and exit, whatever moves; leaving without an exit; layers.
#include <functional>

#include "physics_fixture.h"

namespace qe::testing {
namespace {

const std::vector<std::string> kThrough = {"enter Zone Mover", "enter Mover Zone", "exit Zone Mover",
                                           "exit Mover Zone"};

struct Crossing {
  const char* name;
  // Makes the zone (a trigger) and the mover and sets them going; the zone is made first.
  std::function<void(PhysicsTest&)> setup;
};

class CrossingTest : public PhysicsTest, public ::testing::WithParamInterface<Crossing> {};

TEST_P(CrossingTest, EntersThenExitsOnceEach) {
  GetParam().setup(*this);
  steps(300);
  EXPECT_EQ(events, kThrough);
}

INSTANTIATE_TEST_SUITE_P(
    WhateverMoves, CrossingTest,
    ::testing::Values(
        Crossing{"BodyThroughStaticTrigger",
                 [](PhysicsTest& t) {
                   t.box("Zone", {0, 0, 5}, {2, 2, 2}, true);
                   t.body(t.sphere("Mover", {0, 0, 0}, 0.5f), 1, false)->set_velocity({0, 0, 5});
                 }},
        Crossing{"StaticColliderMovedThroughTrigger",
                 [](PhysicsTest& t) {
                   t.box("Zone", {0, 0, 5}, {2, 2, 2}, true);
                   t.push(t.box("Mover", {0, 0, 0}, {1, 1, 1}), {0, 0, 5});
                 }},
        Crossing{"TriggerMovedOverStaticCollider",
                 [](PhysicsTest& t) {
                   t.push(t.box("Zone", {0, 0, -5}, {2, 2, 2}, true), {0, 0, 5});
                   t.box("Mover", {0, 0, 0}, {1, 1, 1});
                 }},
        Crossing{"KinematicBodyThroughTrigger",
                 [](PhysicsTest& t) {
                   t.box("Zone", {0, 0, 5}, {2, 2, 2}, true);
                   GameObject* m = t.sphere("Mover", {0, 0, 0}, 0.5f);
                   t.body(m)->is_kinematic = true;
                   t.push(m, {0, 0, 5});
                 }},
        Crossing{"TriggerSphereOverTriggerBox",
                 [](PhysicsTest& t) {
                   t.box("Zone", {0, 0, 5}, {2, 2, 2}, true);
                   t.push(t.sphere("Mover", {0, 0, 0}, 0.5f, true), {0, 0, 5});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

struct Leaving {
  const char* name;
  std::function<void(GameObject& zone, GameObject& inside)> act;
};

class LeavingTest : public PhysicsTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTest, LeavingAnyOtherWayGivesNoExit) {
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* inside = sphere("Mover", {0, 0, 0}, 0.5f);
  body(inside, 1, false);
  steps(5);
  ASSERT_EQ(events, (std::vector<std::string>{"enter Zone Mover", "enter Mover Zone"}));
  GetParam().act(*zone, *inside);
  steps(120);
  EXPECT_EQ(events.size(), 2u) << events.back();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTest,
    ::testing::Values(
        Leaving{"Destroyed", [](GameObject&, GameObject& m) { m.world().destroy(&m); }},
        Leaving{"Hidden", [](GameObject&, GameObject& m) { m.set_active(false); }},
        Leaving{"ColliderDisabled",
                [](GameObject&, GameObject& m) { m.get_component<SphereCollider>()->set_enabled(false); }},
        Leaving{"ColliderDestroyed",
                [](GameObject&, GameObject& m) { m.world().destroy(m.get_component<SphereCollider>()); }},
        Leaving{"TriggerDestroyed", [](GameObject& z, GameObject&) { z.world().destroy(&z); }},
        Leaving{"TriggerHidden", [](GameObject& z, GameObject&) { z.set_active(false); }},
        Leaving{"HiddenAfterMovingOut",  // hidden in the same frame it moved out: still no exit
                [](GameObject&, GameObject& m) {
                  m.transform().set_position({0, 0, 10});
                  m.set_active(false);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A turned trigger is tested against its real shape, not its bounds: a diamond turned 45 degrees about y.
TEST_F(PhysicsTest, TurnedTriggerUsesItsRealShape) {
  GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone->transform().set_euler({0, 45, 0});
  box("InBounds", {1.2f, 0, 1.0f}, {0.2f, 0.2f, 0.2f});  // inside the bounds, outside the turned box
  box("Inside", {0.6f, 0, 0.6f}, {0.2f, 0.2f, 0.2f});
  sphere("Ball", {1.2f, 0, -1.0f}, 0.1f);  // same, a sphere
  sphere("Near", {0, 0, 1.45f}, 0.1f);     // reaches into the corner at z = 1.414
  GameObject* turned = box("Turned", {1.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
  turned->transform().set_euler({0, 45, 0});  // two turned boxes: the corner at x = 1.414 meets it
  steps(1);
  std::vector<std::string> seen;
  for (auto& e : events)
    if (e.rfind("enter Zone", 0) == 0) seen.push_back(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter Zone Inside", "enter Zone Near", "enter Zone Turned"}));
}

// The ball's pickup zone is a trigger below the ball's body: it meets a diamond in the very step it reaches
// it.
TEST_F(PhysicsTest, TriggerOnAMovingBodyMeetsWhatItReachesInThatStep) {
  GameObject* ball = sphere("Ball", {0, 0, 0}, 0.5f);
  body(ball, 1, false)->set_velocity({0, 0, 60});  // half a unit a step
  GameObject* pickup = sphere("Pickup", {0, 0, 0}, 1.0f, true);
  pickup->set_parent(ball, false);
  box("Gem", {0, 0, 10}, {0.2f, 0.2f, 0.2f}, true);
  int step = 0;
  while (count("enter Pickup Gem") == 0 && step < 100) {
    steps(1);
    ++step;
  }
  EXPECT_EQ(step, 18) << "the pickup reaches the gem when the ball is at z = 9";
  EXPECT_EQ(count("enter Ball Gem"), 1u) << "the body's object hears it too";
}

// Destroys what enters its object's trigger, or its own object, as the game's pickups and hazards do.
class Eater : public Component {
 public:
  bool self = false;
  void on_trigger_enter(Collider& c) override { world().destroy(self ? &game_object() : &c.game_object()); }
};

TEST_F(PhysicsTest, AnObjectDestroyedByAHandlerHearsNothingMoreAndTakesNoFurtherPart) {
  reg.add<Eater>("Eater");
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone->add_component<Eater>();
  GameObject* gem = box("Gem", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  gem->add_component<SphereCollider>()->radius = 0.3f;  // a second collider inside the zone
  box("Other", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
  steps(3);
  EXPECT_EQ(events, (std::vector<std::string>{"enter Zone Gem", "enter Zone Other"}))
      << "the gem hears nothing, and its second collider is not reported";
}

TEST_F(PhysicsTest, AHandlerDestroyingItsOwnObjectStillLetsTheOtherSideHear) {
  reg.add<Eater>("Eater");
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone->add_component<Eater>()->self = true;
  box("Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  box("Late", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
  steps(3);
  EXPECT_EQ(events, (std::vector<std::string>{"enter Zone Mover", "enter Mover Zone"}))
      << "the zone is gone before its pair with Late is delivered";
}

TEST_F(PhysicsTest, ShownAgainInsideATriggerEntersAgain) {
  box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* inside = box("Mover", {0, 0, 0}, {1, 1, 1});
  steps(5);
  inside->set_active(false);
  steps(5);
  inside->set_active(true);
  steps(5);
  EXPECT_EQ(events, (std::vector<std::string>{"enter Zone Mover", "enter Mover Zone", "enter Zone Mover",
                                              "enter Mover Zone"}));
}

// Many colliders destroyed in one frame (a scene that goes) leave Bullet together: none gives an exit, the
// ones that stay keep their pairs, and a body resting on one of them wakes and falls.
TEST_F(PhysicsTest, ManyDestroyedAtOnceLeaveWithNoExitAndTheRestKeepTheirPairs) {
  GameObject* zone = box("Zone", {0, 0, 0}, {40, 4, 4}, true);
  std::vector<GameObject*> doomed;
  for (int i = 0; i < 40; ++i)
    doomed.push_back(box("Block" + std::to_string(i), {float(i) - 19.5f, 0, 0}, {0.5f, 0.5f, 0.5f}));
  GameObject* stays = box("Stays", {0, 0, 1}, {0.5f, 0.5f, 0.5f});
  GameObject* floor = box("Floor", {0, -5, 0}, {4, 1, 4});
  GameObject* ball = sphere("Ball", {0, -4, 0}, 0.5f);
  body(ball, 1, true);
  steps(60);
  EXPECT_EQ(count("enter Zone Stays"), 1u);
  const size_t in_bullet = phys->objects_in_bullet();
  events.clear();
  for (GameObject* o : doomed) world->destroy(o);
  world->destroy(floor);
  world->frame(1.0f / 60);
  EXPECT_EQ(phys->objects_in_bullet(), in_bullet - 41);
  steps(60);
  for (auto& e : events) EXPECT_EQ(e.find("exit"), std::string::npos) << e;
  EXPECT_LT(ball->transform().position().y, -4.5f) << "the ball fell once its floor went";
  stays->transform().set_position({0, 0, 30});
  steps(2);
  EXPECT_EQ(count("exit Zone Stays"), 1u) << "the collider that stayed keeps its pair";
  (void)zone;
}

// The track's sweeper: a long static trigger moved every frame behind the ball sees the road pieces leave it.
// Static colliders made inside it enter it; the ball and burst layers, taken out of its matrix row, are
// invisible to it.
TEST_F(PhysicsTest, MovingSweeperSeesStaticRoadPiecesLeaveInOrder) {
  phys->set_layers_collide(layer::kSweeper, layer::kBall, false);
  phys->set_layers_collide(layer::kSweeper, layer::kBurst, false);
  GameObject* sweeper = box("Sweeper", {0, 0, 30}, {10, 4, 60}, true, layer::kSweeper);
  for (int i = 0; i < 10; ++i) box("Road" + std::to_string(i), {0, 0, 10.0f * i + 5}, {4, 1, 9.8f});
  sphere("Ball", {0, 1, 20}, 0.5f, false, layer::kBall);
  sphere("Burst", {0, 1, 22}, 0.2f, false, layer::kBurst);
  steps(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(count("enter Sweeper Road" + std::to_string(i)), 1u) << i;
  EXPECT_EQ(count("enter Sweeper Road6"), 0u);
  events.clear();
  for (int f = 0; f < 80; ++f) {  // 40 units, at 60 frames a second: one write per frame
    Vec3 p = sweeper->transform().position();
    sweeper->transform().set_position({p.x, p.y, p.z + 0.5f});
    world->frame(1.0f / 60);
  }
  std::vector<std::string> exits;
  for (auto& e : events)
    if (e.rfind("exit Sweeper", 0) == 0) exits.push_back(e);
  EXPECT_EQ(exits, (std::vector<std::string>{"exit Sweeper Road0", "exit Sweeper Road1", "exit Sweeper Road2",
                                             "exit Sweeper Road3"}));
  for (int i = 6; i < 10; ++i) EXPECT_EQ(count("enter Sweeper Road" + std::to_string(i)), 1u) << i;
  EXPECT_EQ(count("exit Road2 Sweeper"), 1u) << "both sides hear it";
  for (auto& e : events) EXPECT_EQ(e.find("Ball"), std::string::npos) << e;
  for (auto& e : events) EXPECT_EQ(e.find("Burst"), std::string::npos) << e;
}

TEST_F(PhysicsTest, MatrixDefaultsAndChanges) {
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = 0; b < kLayerCount; ++b) ASSERT_TRUE(phys->layers_collide(a, b)) << a << " " << b;
  EXPECT_FALSE(phys->layers_collide(32, 0));
  EXPECT_FALSE(phys->layers_collide(0, -1));
  phys->set_layers_collide(layer::kSweeper, layer::kBall, false);
  EXPECT_FALSE(phys->layers_collide(layer::kBall, layer::kSweeper)) << "the matrix is symmetric";
  EXPECT_TRUE(phys->layers_collide(layer::kSweeper, layer::kBurst));
  phys->set_layers_collide(layer::kSweeper, layer::kBall, true);

  box("Road", {0, 0, 0}, {10, 1, 10});
  GameObject* ball = sphere("Ball", {0, 2, 0}, 0.5f, false, layer::kBall);
  body(ball);
  phys->set_layers_collide(layer::kBall, layer::kDefault, false);
  steps(120);
  EXPECT_LT(y(ball), 0.0f) << "falls through a layer it does not see";
  EXPECT_TRUE(events.empty());
  phys->set_layers_collide(layer::kBall, layer::kDefault, true);
  ball->transform().set_position({0, 2, 0});
  steps(120);
  EXPECT_NEAR(y(ball), 1.0f, 0.01f);
}

}  // namespace
}  // namespace qe::testing
