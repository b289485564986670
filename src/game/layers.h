#pragma once
// The game's physics layers (a collider's "layer" field in the scene files) and which of them see each other.
// The engine knows layers only as numbers 0..31 on which every pair collides; the game names four and takes
// the sweeper out of the ball's and the burst's way.
namespace qe {
class PhysicsWorld;
}

namespace quillane::layer {

constexpr int kDefault = 0;  // road pieces, walls, hazards, pick-ups
constexpr int kBall = 1;     // the player's ball and its pickup trigger
constexpr int kBurst = 2;    // the spheres the ball bursts into when it crashes
constexpr int kSweeper = 3;  // the long trigger behind the ball that sees road pieces leave it

// The game's collision matrix: every pair collides, except that the sweeper sees neither the ball nor the
// burst spheres (they would count as track leaving it). Set once at start-up, before the first scene.
void set_collision_matrix(qe::PhysicsWorld& physics);

}  // namespace quillane::layer
