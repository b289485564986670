// Each step's look at the colliders for changes: a move, a show or a hide of a wall's object or of anything
// above it, a wall put elsewhere in the tree, and a change to its collider's own fields are all seen by the
// next step, however the look finds them.
#include <functional>

#include "physics_fixture.h"

namespace qe::testing {
namespace {

struct Holders {
  GameObject* top;     // a stretch's root
  GameObject* middle;  // a row of walls
  GameObject* wall;    // the collider's own object, at (0, 0, 0) to begin with
  GameObject* elsewhere;
};

struct WatchCase {
  const char* what;
  std::function<void(Holders&)> change;
  bool at_start;  // whether the wall is found where it stood
  bool at_moved;  // whether it is found 20 units along x
};

const WatchCase kCases[] = {
    {"nothing changes", [](Holders&) {}, true, false},
    {"the root hidden", [](Holders& h) { h.top->set_active(false); }, false, false},
    {"the row hidden", [](Holders& h) { h.middle->set_active(false); }, false, false},
    {"the root moved",
     [](Holders& h) {
       h.top->transform().set_position({20, 0, 0});
     },
     false, true},
    {"the row moved",
     [](Holders& h) {
       h.middle->transform().set_local_position({20, 0, 0});
     },
     false, true},
    {"the wall put under a hidden object",
     [](Holders& h) {
       h.elsewhere->set_active(false);
       h.wall->set_parent(h.elsewhere, false);
     },
     false, false},
    {"the wall put under one 20 along, keeping its place",
     [](Holders& h) {
       h.elsewhere->transform().set_position({20, 0, 0});
       h.wall->set_parent(h.elsewhere, true);
     },
     true, false},
    {"the wall put under one 20 along, moving with it",
     [](Holders& h) {
       h.elsewhere->transform().set_position({20, 0, 0});
       h.wall->set_parent(h.elsewhere, false);
     },
     false, true},
    {"the collider disabled", [](Holders& h) { h.wall->get_component<BoxCollider>()->set_enabled(false); },
     false, false},
    {"the collider's centre set directly",
     [](Holders& h) {
       h.wall->get_component<BoxCollider>()->center = {20, 0, 0};
     },
     false, true},
    {"the root hidden and shown again before the step",
     [](Holders& h) {
       h.top->set_active(false);
       h.top->set_active(true);
     },
     true, false},
};

TEST_F(PhysicsTest, ChangesAboveAWallAndToItsColliderAreSeenByTheNextStep) {
  for (const WatchCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Holders h;
    h.top = world->create_object("Top");
    h.middle = world->create_object("Row", h.top);
    h.wall = box("Wall", {0, 0, 0}, {1, 1, 1});
    h.wall->set_parent(h.middle, false);
    h.elsewhere = world->create_object("Elsewhere");
    steps(3);
    // The steps before the change see the wall taken in and still: only the change can move it.
    c.change(h);
    steps(2);
    auto found = [&](Vec3 at) {
      for (Collider* k : phys->overlap_sphere(at, 0.2f))
        if (&k->game_object() == h.wall) return true;
      return false;
    };
    EXPECT_EQ(found({0, 0, 0}), c.at_start);
    EXPECT_EQ(found({20, 0, 0}), c.at_moved);
    world->destroy(h.top);
    world->destroy(h.elsewhere);
    steps(1);
  }
}

}  // namespace
}  // namespace qe::testing
