#pragma once
// Internal: loose pieces (Rigidbody::debris). A burst of a hundred small spheres in Bullet is a hundred awake
// bodies, a thousand contact points and their bookkeeping every step; here they are stepped by a loop of
// their own: gravity and forces every step; every other step, contacts with each other (found by a sweep
// along x) and with the colliders near them (one broadphase query for the whole heap), a few passes of
// impulses with friction, so they roll, and the motion over both steps; and Bullet's sleeping rule. Their
// state lives in their btRigidBody, which stays out of Bullet's world, so the Rigidbody component reads and
// writes it as for any body.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qe::detail {

struct BodyProxy;

class DebrisSet {
 public:
  // The body's single part is a sphere centred on it (BodyProxy::parts[0]).
  void add(BodyProxy& b, int group, int mask);
  void remove(BodyProxy& b);
  // Room for `count` pieces arriving together, and for the contacts of a heap of them, written once.
  void expect(size_t count);
  bool empty() const { return pieces_.empty(); }
  // Whether the last step moved any piece: a step of forces only leaves every pose as it was.
  bool moved() const { return moved_; }

  // One step of `dt` against what `broadphase` holds (static colliders, triggers and Bullet's bodies) of
  // `world`.
  void step(const btCollisionWorld& world, btBroadphaseInterface& broadphase, const btVector3& gravity,
            float dt, uint64_t step_index);
  // The pieces whose sphere touches the ball at `centre` (same test as the overlap query's), as parts.
  template <class F>
  void overlapping(const btVector3& centre, btScalar radius, F&& found) const {
    for (const Piece& p : pieces_)
      if ((p.body->getWorldTransform().getOrigin() - centre).length2() <= (radius + p.r) * (radius + p.r))
        found(*p.proxy);
  }

 private:
  struct Piece {
    BodyProxy* proxy;
    btRigidBody* body;
    btScalar r, inv_m;
    int group, mask;
    // This step's state, read from the body and written back after the step.
    btVector3 p, v, w;
    btScalar speed;
    btQuaternion q;
    bool awake;
    btScalar drag = -1, angular_drag = -1, keep_v = 1, keep_w = 1;  // damping per step, as Bullet's
  };
  // A collider near the heap, as it stands this step.
  struct Obstacle {
    bool box;
    btTransform pose;
    btVector3 half;  // a box's half extents; a sphere's radius in x
    btVector3 lo, hi;
    btVector3 velocity;
    int group, mask;
  };
  struct Contact {
    int a, b;     // pieces; b < 0: obstacle -b - 1
    btVector3 n;  // from b to a
    btScalar gap;
    // Set before the passes: the two sides in the packed velocities, the arms from their centres to the
    // contact, their inverse masses (0 for a fixed side) and turns per push, the masses a push meets along
    // the normal, and the bias (the approach speed allowed, or the push apart asked for).
    int ia = 0, ib = 0;
    btVector3 ra, rb;
    btScalar im_a = 0, im_b = 0, spin_a = 0, spin_b = 0, k_n = 0, inv_kn = 0, inv_kt = 0, bias = 0;
    // The push so far, along the normal and across it, and the push by position alone.
    btScalar normal = 0, pushed = 0;
    btVector3 friction{0, 0, 0};
  };
  // How an obstacle has moved: colliders moved through their Transform have no velocity of their own.
  struct Track {
    btVector3 origin;
    uint64_t moved_step, seen_step;
    btVector3 velocity;
  };

  void find_floor(const btCollisionWorld& world, uint64_t step_index);
  void gather_obstacles(btBroadphaseInterface& broadphase, float dt, uint64_t step_index);
  void add_obstacle(const btCollisionObject& o, const btCollisionShape& shape, const btTransform& pose,
                    const btVector3& velocity);
  void find_contacts(float dt);
  void touch(int a, int b, const btVector3& n, btScalar gap, const btVector3& relative, float dt);
  // The pieces after `ii` in x order whose reach meets its reach, into near_ in that order; their count.
  size_t near_ones(size_t ii, btScalar longest);
  void solve(int iterations, float dt);
  // One pass of the impulses over the contacts (four lanes at a time where SSE2 is there); the largest push's
  // square.
  btScalar pass();
  void integrate(int iterations, float dt);

  std::vector<Piece> pieces_;
  std::vector<int> by_x_;  // pieces in order along x, kept from step to step (nearly sorted)
  // The pieces' centres and reaches in that order, a list for each, so that the sweep takes four at a time.
  std::vector<btScalar> sweep_x_, sweep_y_, sweep_z_, sweep_reach_;
  std::vector<uint32_t> near_;  // the ones a piece's reach meets, while sweeping
  std::vector<Obstacle> obstacles_;
  std::vector<Contact> contacts_;
  std::vector<btVector3> v_, w_,
      push_;  // the pieces' velocities and spins, then the obstacles', while solving
  std::unordered_map<const btCollisionObject*, Track> tracks_;
  btScalar floor_ = 0;  // pieces below it are out of reach for good
  bool has_floor_ = false;
  uint64_t floor_step_ = 0;
  int steps_ = 0;        // physics steps taken by the pieces there are
  bool idle_ = true;     // the last step had no pieces
  bool moved_ = false;   // the last step was one of motion
  float owed_ = 0;       // time since the pieces last moved
  btScalar erp_ = 0.2f;  // the share of an overlap put right in this solve
  // What is kept of the velocity and the spin over a step, for the last damping asked for: a burst's pieces
  // all have the same.
  struct Kept {
    btScalar damping = -1;
    float dt = 0;
    btScalar keep = 1;
    btScalar of(btScalar d, float step) {
      if (d != damping || step != dt) {
        damping = d;
        dt = step;
        keep = std::pow(1 - d, step);
      }
      return keep;
    }
  };
  Kept kept_v_, kept_w_;
};

}  // namespace qe::detail
