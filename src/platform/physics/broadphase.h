#pragma once
// Internal: Bullet's two-tree broadphase (a tree of what moves and a tree of what stays put), with static
// colliders put where they stay. Bullet files every new object under the moving tree and moves it to the
// other one two steps later, so each wall of a stretch of road went into a tree twice; here a static solid
// collider (its own Bullet object, with contact response, not a body) goes straight into the tree of what
// stays put. It meets what moves in the step's pass over the moving tree, as before; what stays put there
// too (a trigger, a resting body) is paired with it at once, since that pass never looks within one tree.
#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

namespace qe::detail {

class Broadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                 void* user, int group, int mask, btDispatcher* dispatcher) override;
  // The bounds of the bodies and triggers in the tree of what stays put that a box overlaps: what a static
  // solid collider there could meet.
  void still_partners(const btVector3& lo, const btVector3& hi,
                      std::vector<std::pair<btVector3, btVector3>>& out) const;

  static bool stays_put(const btCollisionObject& o);
  // The next static collider is known to meet nothing that stays put: no need to look.
  void set_still_checked(bool checked) { still_checked_ = checked; }

  // Every proxy goes at once (every collider of the world leaves: a scene that goes takes a thousand), its
  // pairs already gone: the trees and stage lists are left empty, as removing them one by one would leave
  // them, and their memory goes back a slice at a time (free_dropped).
  void drop_all();
  // A proxy that is in no pair any more leaves its tree and its stage's list and is freed, as Bullet's own
  // removal leaves them, without looking through the pairs for it.
  void drop_unpaired(btBroadphaseProxy* proxy);
  // Hands back up to `blocks` of what drop_all let go (a tree node, and a proxy with its leaf).
  void free_dropped(size_t blocks);
  ~Broadphase() override;

 private:
  bool still_checked_ = false;
  std::vector<btDbvtNode*> dropped_;  // nodes let go and not yet freed, with all below them
};

}  // namespace qe::detail
