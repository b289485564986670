// Loose pieces (Rigidbody::debris): lone spheres stepped by the physics' own loop. They must move as full
// bodies do, be pushed by what moves into it, sleep, and rest where they fall when nothing is below them.
#include <algorithm>
#include <cmath>

#include "trace.h"

namespace qe::testing {
namespace {

class DebrisTest : public PhysicsTest {
 public:
  Rigidbody* piece(Vec3 at, bool loose = true) {
    Rigidbody* b = body(sphere("Piece", at, 0.2f), 0.4f);
    b->debris = loose;
    return b;
  }
};

// The same sphere thrown onto the road as a loose piece and as a full body: it lands at the same height and
// rolls (its spin matches its speed) about as far.
TEST_F(DebrisTest, ALoosePieceLandsAndRollsAsAFullBodyDoes) {
  box("Road", {0, -0.5f, 0}, {40, 1, 40});
  Rigidbody* loose = piece({0, 1, 0});
  Rigidbody* full = piece({0, 1, 5}, false);
  for (Rigidbody* b : {loose, full}) b->set_velocity({3, 0, 0});
  steps(240);
  for (Rigidbody* b : {loose, full}) {
    EXPECT_NEAR(y(&b->game_object()), 0.2f, 0.01f) << (b == loose ? "loose" : "full");
    EXPECT_NEAR(b->angular_velocity().z, -b->velocity().x / 0.2f, 0.1f * std::abs(b->velocity().x) / 0.2f)
        << "rolling, not sliding";
  }
  const float went_loose = loose->transform().position().x, went_full = full->transform().position().x;
  EXPECT_GT(went_loose, 3.0f);
  EXPECT_NEAR(went_loose, went_full, 0.15f * went_full);
}

// Loose pieces take part in no events, neither do the colliders they touch; the overlap query finds them and
// the explosion pushes them by its law. A body that is not one lone sphere ignores the flag.
TEST_F(DebrisTest, LoosePiecesReportNothingButAreFoundAndPushed) {
  box("Road", {0, -0.5f, 0}, {40, 1, 40});
  Rigidbody* loose = piece({0, 0.2f, 0});
  GameObject* cube = box("Cube", {3, 0.5f, 0}, {1, 1, 1});
  Rigidbody* not_loose = body(cube, 0.4f);
  not_loose->debris = true;
  steps(10);
  EXPECT_EQ(events, (std::vector<std::string>{"hit Road Cube", "hit Cube Road"})) << "only the cube lands";
  std::vector<Collider*> found = phys->overlap_sphere({0, 1, 0}, 1);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1]->attached_rigidbody(), loose);
  const Vec3 centre(-1, 0.2f, 0);
  loose->add_explosion_force(50, centre, 4, 0.4f);
  const Vec3 expected =
      explosion_force(loose->transform().position(), 50, centre, 4, 0.4f) / 0.4f * Clock::kFixedStep;
  steps(1);
  EXPECT_NEAR(loose->velocity().x, expected.x, 1e-4f);
  EXPECT_GT(loose->velocity().y, 0);
}

// A 5x5x5 heap of loose pieces over the road's middle, thrown apart by one explosion under it.
std::vector<GameObject*> thrown_heap(Play& p) {
  std::vector<GameObject*> pieces;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 5; ++z) {
        GameObject* o = p.sphere("P" + std::to_string(pieces.size()),
                                 {x * 0.4f - 1, y * 0.4f - 0.3f, z * 0.4f - 1}, 0.2f);
        Rigidbody* b = p.body(o, 0.4f);
        b->debris = true;
        b->solver_iterations = 4;
        b->add_explosion_force(50, {0, 0.5f, 0}, 4, 0.4f);
        pieces.push_back(o);
      }
  return pieces;
}

// Room made ahead for a burst changes nothing of its flight: a heap thrown apart plays the same to the bit
// with no room made, with room for all of it, with room for fewer than come, and with room asked for again
// while the heap flies.
TEST(DebrisRoom, AHeapPlaysTheSameWhateverRoomWasMadeForIt) {
  auto play = [](size_t room_before, size_t room_while) {
    Play p;
    p.box("Road", {0, -0.5f, 0}, {40, 1, 40});
    if (room_before) p.phys->expect_loose_pieces(room_before);
    const std::vector<GameObject*> pieces = thrown_heap(p);
    Trace t;
    for (int i = 0; i < 90; ++i) {
      if (i == 30 && room_while) p.phys->expect_loose_pieces(room_while);
      t.step(p, pieces);
    }
    return t;
  };
  const Trace none = play(0, 0);
  expect_same(none, "no room", play(125, 0), "room for all");
  expect_same(none, "no room", play(10, 0), "room for ten");
  expect_same(none, "no room", play(0, 1000), "room while it flies");
}

// A heap thrown after another has gone plays as the first heap of a world does, to the bit: what the heap
// before it lived (an odd or an even number of steps, one piece or a heap) leaves nothing behind.
TEST(DebrisAfterAHeap, AHeapPlaysTheSameWhateverHeapCameBefore) {
  struct Before {
    const char* name;
    int pieces;  // of the heap before, gone before this one comes (none: the world's first)
    int lived;   // its steps
  };
  auto play = [](const Before& before) {
    Play p;
    p.box("Road", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<GameObject*> gone;
    for (int i = 0; i < before.pieces; ++i) {
      Rigidbody* b =
          p.body(p.sphere("Old" + std::to_string(i), {10.0f + 0.4f * float(i), 0.1f, 10}, 0.2f), 0.4f);
      b->debris = true;
      b->add_explosion_force(50, {10, 0.5f, 10}, 4, 0.4f);
      gone.push_back(&b->game_object());
    }
    p.steps(before.lived);
    for (GameObject* o : gone) p.world->destroy(o);
    p.steps(12 - before.lived);
    const std::vector<GameObject*> pieces = thrown_heap(p);
    Trace t;
    for (int i = 0; i < 60; ++i) t.step(p, pieces);
    return t;
  };
  const Trace first = play({"none", 0, 0});
  for (const Before& b : {Before{"one piece, odd", 1, 7}, Before{"one piece, even", 1, 8},
                          Before{"a heap, odd", 9, 5}, Before{"one piece, a step", 1, 1}})
    expect_same(first, "the world's first", play(b), b.name);
}

// Pieces stacked in columns and rows, touching, hold each other up: after a second and a half on the road no
// two sink into each other. Heaps of several shapes, so that rows of every length are swept, with pieces
// sharing a place along x and pieces a little apart.
TEST(DebrisStack, StackedPiecesHoldEachOtherUp) {
  struct Heap {
    int nx, ny, nz;
    float gap;  // between neighbours' surfaces
  };
  for (const Heap& h :
       {Heap{1, 9, 1, 0}, Heap{4, 4, 4, 0}, Heap{5, 5, 5, 0}, Heap{3, 6, 7, 0.01f}, Heap{9, 2, 1, 0.005f}}) {
    Play p;
    p.box("Road", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<Rigidbody*> pieces;
    const float step = 0.4f + h.gap;
    for (int x = 0; x < h.nx; ++x)
      for (int y = 0; y < h.ny; ++y)
        for (int z = 0; z < h.nz; ++z) {
          Rigidbody* b = p.body(p.sphere("P", {x * step, 0.2f + y * step, z * step}, 0.2f), 0.4f);
          b->debris = true;
          b->solver_iterations = 4;
          pieces.push_back(b);
        }
    p.steps(90);
    float closest = 1e9f;
    for (size_t i = 0; i < pieces.size(); ++i)
      for (size_t j = i + 1; j < pieces.size(); ++j)
        closest = std::min(
            closest, glm::length(pieces[i]->transform().position() - pieces[j]->transform().position()));
    EXPECT_GT(closest, 0.4f - 0.03f) << h.nx << " x " << h.ny << " x " << h.nz;
  }
}

// A hazard that slides through its Transform pushes a piece resting in its way, and wakes it if it slept.
TEST_F(DebrisTest, ASlidingColliderPushesARestingPiece) {
  box("Road", {0, -0.5f, 0}, {40, 1, 40});
  Rigidbody* loose = piece({0, 0.2f, 0});
  steps(400);
  ASSERT_TRUE(loose->is_sleeping()) << "at rest for more than two seconds";
  GameObject* cube = box("Cube", {-2, 0.5f, 0}, {1, 1, 1});
  push(cube, {3, 0, 0});
  steps(120);
  EXPECT_FALSE(loose->is_sleeping());
  const float ahead = loose->transform().position().x - cube->transform().position().x;
  EXPECT_GT(ahead, 0.65f) << "in front of the cube (by a step of its slide at most), not inside it";
  EXPECT_GT(loose->transform().position().x, 0.5f) << "pushed along";
}

// A piece that falls past everything (off the road, or out through its bottom) rests ten units below the
// lowest collider, where nothing will ever meet it; a full body falls on for ever.
TEST_F(DebrisTest, APieceFallingPastEverythingRestsFarBelow) {
  box("Road", {0, -0.5f, 0}, {4, 1, 4});
  Rigidbody* loose = piece({3, 1, 0});
  Rigidbody* full = piece({3, 1, 2}, false);
  steps(600);
  EXPECT_TRUE(loose->is_sleeping());
  EXPECT_EQ(loose->velocity(), Vec3(0));
  EXPECT_NEAR(y(&loose->game_object()), -11.2f, 0.3f);
  EXPECT_LT(y(&full->game_object()), -100.0f);
  loose->wake_up();
  steps(1);
  EXPECT_TRUE(loose->is_sleeping()) << "woken, it is still out of reach";
}

}  // namespace
}  // namespace qe::testing
