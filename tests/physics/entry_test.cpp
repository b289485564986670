// Static colliders laid ahead enter Bullet a few a step (and at once when anything could meet them): each
// scene is played twice, with them entering at once and with them waiting, and must play the same, step for
// step: the same events, the same positions, the same query answers.
#include "trace.h"

namespace qe::testing {
namespace {

Trace play(const Scene& scene, bool deferred) {
  Play p;
  p.phys->set_deferred_entry(deferred);
  return scene(p);
}

const SceneCase kScenes[] = {
    {"a ball rolls along a road into walls laid far ahead, then into one laid across its way",
     [](Play& p) {
       Trace t;
       p.box("Road", {0, 0, 150}, {6, 1, 320});
       GameObject* ball = p.sphere("Ball", {0, 1, 0}, 0.5f);
       p.body(ball)->set_velocity({6, 0, 25});
       for (int i = 0; i < 20; ++i) t.step(p, {ball});
       stretch(p, 0, 100, 2.2f);
       for (int i = 0; i < 200; ++i) t.step(p, {ball});
       p.box("Across", {0, 1, ball->transform().position().z + 12}, {6, 2, 1});
       for (int i = 0; i < 120; ++i) t.step(p, {ball});
       return t;
     }},
    {"walls laid over still triggers (one, a row of them, a long one) and against a resting body",
     [](Play& p) {
       Trace t;
       p.box("Road", {0, 0, 0}, {40, 1, 40});
       p.sphere("Gem", {3.5f, 1, 8}, 1, true);
       // A row of still triggers along the road, some over where the walls will be, and a long one.
       for (int i = 0; i < 30; ++i)
         p.sphere("Row" + std::to_string(i), {i % 2 ? 2.8f : -2.0f, 1, 10.0f + 3.7f * float(i % 15)}, 0.4f,
                  true);
       p.box("Long", {-4, 1, -40}, {0.5f, 1, 90}, true);
       GameObject* ball = p.sphere("Ball", {-3.5f, 1.2f, 12}, 0.5f);
       p.body(ball);
       for (int i = 0; i < 600; ++i) t.step(p, {ball});  // it comes to rest and sleeps
       stretch(p, -100, 60);
       p.box("Nudge", {-3.0f, 1, 12}, {0.5f, 2, 2});  // sunk into the resting ball
       for (int i = 0; i < 240; ++i) t.step(p, {ball});
       return t;
     }},
    {"a trigger carried through its Transform sweeps over walls laid ahead of it",
     [](Play& p) {
       Trace t;
       GameObject* sweeper = p.box("Sweeper", {0, 1, -2}, {20, 6, 20}, true);
       p.push(sweeper, {0, 0, 40});
       stretch(p, 10, 150);
       for (int i = 0; i < 400; ++i) t.step(p, {sweeper});
       return t;
     }},
    {"a ball moved through its Transform jumps through a wall laid in the same step",
     [](Play& p) {
       Trace t;
       p.box("Road", {0, 0, 100}, {6, 1, 300});
       GameObject* ball = p.sphere("Ball", {0, 1, 0}, 0.5f);
       p.body(ball);
       p.push(ball, {0, 0, 600});  // 5 a step: from 20 to 25 it passes the wall between two steps
       t.step(p, {ball});
       stretch(p, 30, 100);
       p.box("Thin", {0, 1.5f, 22.5f}, {6, 2, 0.05f});
       for (int i = 0; i < 60; ++i) t.step(p, {ball});
       return t;
     }},
    {"a query right after a spawn, and walls moved, hidden and destroyed while they wait",
     [](Play& p) {
       Trace t;
       GameObject* ball = p.sphere("Ball", {0, 10, 0}, 0.5f);
       Rigidbody* rb = p.body(ball, 1, false);
       std::vector<GameObject*> walls = stretch(p, 100, 30);
       auto found = [&](Vec3 at) {
         std::string s = "found";
         for (Collider* c : p.phys->overlap_sphere(at, 3)) s += " " + c->game_object().name();
         return s;
       };
       t.step(p, {ball}, found({3.5f, 1, 100}));
       walls[20]->transform().set_position({0, 10, 2});  // into the ball's way
       walls[30]->set_active(false);
       p.world->destroy(walls[31]);
       rb->set_velocity({0, 0, 5});
       for (int i = 0; i < 120; ++i) t.step(p, {ball}, found({3.5f, 1, 160}));
       t.lines.push_back("in bullet " + std::to_string(p.phys->objects_in_bullet()));
       return t;
     }},
    {"a fast piece thrown at walls laid just ahead of it",
     [](Play& p) {
       Trace t;
       GameObject* piece = p.sphere("Piece", {0, 1, 0}, 0.2f);
       Rigidbody* rb = p.body(piece, 0.1f, false);
       rb->set_velocity({0, 0, 400});
       t.step(p, {piece});
       stretch(p, 12, 60, 0.0f);
       for (int i = 0; i < 30; ++i) t.step(p, {piece});
       return t;
     }},
    {"loose pieces thrown from rest by an explosion at a road and walls laid in the same step",
     [](Play& p) {
       Trace t;
       std::vector<GameObject*> pieces;
       for (int i = 0; i < 12; ++i) {
         GameObject* piece =
             p.sphere("Piece" + std::to_string(i), {float(i % 4) - 1.5f, 1, float(i / 4)}, 0.2f);
         p.body(piece, 0.1f)->debris = true;
         pieces.push_back(piece);
       }
       t.step(p, pieces);
       p.box("Road", {0, -0.5f, 100}, {20, 1, 300});
       stretch(p, -40, 60, 2.5f);
       for (auto* piece : pieces)
         piece->get_component<Rigidbody>()->add_explosion_force(3000, {0, 0.5f, 1}, 10, 1);
       for (int i = 0; i < 240; ++i) t.step(p, pieces);
       return t;
     }},
    {"a ball rolls into turned, scaled and offset walls of a long stretch laid beside it",
     [](Play& p) {
       Trace t;
       p.box("Road", {0, 0, 100}, {20, 1, 300});
       GameObject* ball = p.sphere("Ball", {0, 1, 0}, 0.5f);
       p.body(ball)->set_velocity({0, 0, 30});
       t.step(p, {ball});
       std::vector<GameObject*> walls = stretch(p, 4, 400, 8.0f);
       // Their objects lie well off the ball's way; their boxes, moved by a centre that their scale doubles
       // and turned, lie across it.
       for (int i = 0; i < 12; ++i) {
         GameObject* w = walls[2 * i];
         w->transform().set_local_scale({2, 1, 1});
         w->transform().set_euler({0, 30.0f * float(i), 0});
         w->get_component<BoxCollider>()->center = {-3.5f, 0, 0};
       }
       for (int i = 0; i < 90; ++i) t.step(p, {ball});
       return t;
     }},
    {"a body added on a wall laid far ahead, another put under a body, a trigger laid over others",
     [](Play& p) {
       Trace t;
       GameObject* ball = p.sphere("Ball", {0, 1, 0}, 0.5f);
       p.body(ball, 1, false)->set_velocity({0, 0, 2});
       t.step(p, {ball});
       std::vector<GameObject*> walls = stretch(p, 60, 100);
       p.sphere("Gem", {3.5f, 3.2f, 200}, 0.4f);
       t.step(p, {ball});
       p.body(walls[7]);                               // falls from the stretch
       walls[9]->set_parent(ball);                     // a static collider in Bullet stays one
       walls[9]->transform().set_position({0, 1, 2});  // sunk into the ball
       p.box("Zone", {0, 1, 100}, {10, 4, 12}, true);
       for (int i = 0; i < 90; ++i) t.step(p, {ball, walls[7], walls[9]});
       return t;
     }},
    {"walls laid in the same step as a row of triggers over them and a long one, as a scene's first fill",
     [](Play& p) {
       Trace t;
       GameObject* ball = p.sphere("Ball", {0, 1, 0}, 0.5f);
       p.body(ball, 1, false)->set_velocity({0, 0, 3});
       t.step(p, {ball});
       stretch(p, 20, 60);
       for (int i = 0; i < 40; ++i)
         p.sphere("Gem" + std::to_string(i), {i % 2 ? 3.0f : -2.0f, 1, 22.0f + 5.5f * float(i)}, 0.4f, true);
       p.box("Long", {-3.5f, 1, 150}, {0.2f, 1, 200}, true);
       for (int i = 0; i < 30; ++i) t.step(p, {ball});
       return t;
     }},
    {"an explosion's query beside walls laid that step, near and far, then its pieces thrown at them",
     [](Play& p) {
       Trace t;
       std::vector<GameObject*> pieces;
       for (int i = 0; i < 12; ++i) {
         GameObject* piece =
             p.sphere("Piece" + std::to_string(i), {float(i % 4) - 1.5f, 1, float(i / 4) + 2}, 0.2f);
         p.body(piece, 0.1f)->debris = true;
         pieces.push_back(piece);
       }
       p.box("Road", {0, -0.5f, 0}, {20, 1, 60});
       t.step(p, pieces);
       stretch(p, -6, 40, 2.5f);  // from beside the pieces to far ahead
       std::string s = "found";
       for (Collider* c : p.phys->overlap_sphere({0, 1, 3}, 4)) s += " " + c->game_object().name();
       t.lines.push_back(s);
       for (auto* piece : pieces)
         piece->get_component<Rigidbody>()->add_explosion_force(3000, {0, 0.5f, 3}, 10, 1);
       for (int i = 0; i < 120; ++i) t.step(p, pieces);
       return t;
     }},
};

TEST(WaitingColliders, EveryScenePlaysTheSameAsWithCollidersEnteringAtOnce) {
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(c.name);
    const Trace at_once = play(c.play, false);
    const Trace waiting = play(c.play, true);
    expect_same(at_once, "at once", waiting, "waiting");
  }
}

// The walls of a stretch do not all go into Bullet in the step after their spawn, and are all in within a few
// dozen steps; the counts the state dump gives are the ones of colliders entered at once.
TEST_F(PhysicsTest, AStretchLaidFarAheadEntersAFewAStepAndCountsAsEnteredAtOnce) {
  GameObject* ball = sphere("Ball", {0, 1, 0}, 0.5f);
  body(ball, 1, false);
  steps(2);
  stretch(*this, 100, 40);
  steps(1);
  EXPECT_GT(phys->colliders_waiting(), 40u);
  steps(40);
  EXPECT_EQ(phys->colliders_waiting(), 0u);
  EXPECT_EQ(phys->objects_in_bullet(), 81u);
  stretch(*this, 100, 40);
  steps(1);
  Json state;
  phys->dump(state);
  EXPECT_EQ(state["physics"]["bullet_objects"], 161) << "counted as in Bullet";
  EXPECT_EQ(phys->colliders_waiting(), 0u);
}

// A query puts in Bullet only the waiting colliders within its bounds: the rest of the stretch keeps waiting
// (a crash's query beside a stretch just laid does not put all of it in at once).
TEST_F(PhysicsTest, AQueryEntersOnlyTheWaitingCollidersItsBoundsReach) {
  GameObject* ball = sphere("Ball", {0, 1, -50}, 0.5f);
  body(ball, 1, false);
  steps(2);
  stretch(*this, 0, 40);
  steps(1);
  const size_t waiting = phys->colliders_waiting();
  ASSERT_GT(waiting, 40u);
  std::vector<std::string> found;
  for (Collider* c : phys->overlap_sphere({0, 1, 0}, 4)) found.push_back(c->game_object().name());
  EXPECT_EQ(found, (std::vector<std::string>{"R0", "L0", "R1", "L1"}));
  EXPECT_LT(phys->colliders_waiting(), waiting);
  EXPECT_GT(phys->colliders_waiting(), waiting - 12) << "the far walls still wait";
  EXPECT_TRUE(phys->overlap_sphere({0, 1, 400}, 4).empty());
}

}  // namespace
}  // namespace qe::testing
