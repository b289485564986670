#pragma once
// Internal: the Bullet side of PhysicsWorld. Only physics/*.cpp include this.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/physics/broadphase.h"
#include "platform/physics/debris.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/proxies.h"
#include "platform/physics/shape_cache.h"
#include "platform/physics/trigger_pairs.h"

namespace qe::detail {

// Which pairs the broadphase keeps: layers that see each other (the collision filter group is the collider's
// layer bit, the mask its row of the matrix), at least one dynamic body or trigger in the pair (two static
// colliders never interact), and never two colliders of the same body.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Which kept pairs get Bullet's narrowphase this step. Pairs with a trigger never do (TriggerPairs tests
// them). Pairs with a dynamic body follow Bullet's sleeping rules, and a static collider moved into a
// sleeping body wakes it. Two non-dynamic solids only meet when one of them was moved through its Transform
// this step.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const uint64_t& step)
      : btCollisionDispatcher(config), step_(step) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  bool moved(const btCollisionObject* o) const;
  const uint64_t& step_;
};

// The contact solver: each group of bodies in touch is solved with as many iterations as the most demanding
// of them asks for (Rigidbody::solver_iterations), so that a heap of small pieces can take fewer than the
// ball.
class Solver : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveGroup(btCollisionObject** bodies, int num_bodies, btPersistentManifold** manifolds,
                      int num_manifolds, btTypedConstraint** constraints, int num_constraints,
                      const btContactSolverInfo& info, btIDebugDraw* draw, btDispatcher* dispatcher) override;
};

// Two colliders in touch; `a` is the one created first.
struct ContactPair {
  ColliderProxy* a;
  ColliderProxy* b;
  bool touching;  // in contact now (a pair already known stays known while Bullet keeps its contact points)
  bool trigger() const { return a->trigger || b->trigger; }
  bool operator<(const ContactPair& o) const {
    return a->serial != o.a->serial ? a->serial < o.a->serial : b->serial < o.b->serial;
  }
  bool same(const ContactPair& o) const { return a == o.a && b == o.b; }
};

enum class EventKind { CollisionEnter, TriggerEnter, TriggerExit };

struct ContactEvent {
  EventKind kind;
  ColliderProxy* a;
  ColliderProxy* b;
};

ContactPair make_pair(ColliderProxy* x, ColliderProxy* y, bool touching);

// Frees a proxy and the Bullet objects it owns (it must be out of the Bullet world).
void free_proxy(Proxy* p);
// A message in the world's log (bad data in a component: the physics falls back and carries on).
void warn(const std::string& what);

}  // namespace qe::detail

struct qe::PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // ---- components joining and leaving (collider.cpp, rigidbody.cpp call these) ----
  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& r);
  void remove(Rigidbody& r);
  // The rigid bodies and colliders destroyed in a pass of destruction steps, told one by one, are gathered
  // (`gone`, in the order told) and removed at its end, or as soon as anything else is asked of the physics
  // (settle_gone). When they are every body and collider there is (a scene that goes), the lists that hold
  // them are emptied at once instead of one removal each; what is left is what the removals one by one leave.
  void settle_gone();
  void drop_collider(Collider& c);  // remove() of one of every collider leaving: the lists are emptied after
  bool gathering = false;
  struct Gone {
    Component* c;
    bool body;
  };
  std::vector<Gone> gone;

  // ---- one step ----
  void step(float dt);
  void sync_in();   // Transform moves, shows, hides, field changes -> Bullet
  void sync_out();  // dynamic bodies -> Transforms
  void update_triggers();
  void collect_contacts();
  void diff_contacts();
  bool still_near(const detail::ContactPair& t) const;
  void deliver_events();
  void deliver_to(detail::ColliderProxy& self, detail::ColliderProxy& other, detail::EventKind kind);

  // ---- taking in (sync.cpp) ----
  void sync_collider(detail::ColliderProxy& p);
  void refresh_watch(const detail::ColliderProxy& p);
  void sync_body(detail::BodyProxy& b);
  // `owner`: the body above it, when that was looked for already in this step.
  void insert_collider(detail::ColliderProxy& p, std::optional<detail::BodyProxy*> owner = std::nullopt);
  void insert_arriving();
  // A static collider that arrives far from everything is taken in later (true), a few a step. When it is
  // not, `owner` may hold the body above it (a burst's pieces are each a collider under a body).
  bool defer_intake(detail::ColliderProxy& p, std::optional<detail::BodyProxy*>& owner);
  // ---- static colliders laid ahead, entering Bullet a few a step (waiting.cpp) ----
  void wait_or_enter(detail::ColliderProxy& p, const btTransform& pose);
  void make_own(detail::ColliderProxy& p);
  // `checked`: known to meet nothing that stays put (it waited, watched since it was checked).
  void enter_bullet(detail::ColliderProxy& p, bool checked);
  void check_new_waiting(size_t from);
  void enter_due();
  void enter_all_waiting();
  void enter_waiting_in(const btVector3& lo, const btVector3& hi);
  void stop_waiting(detail::ColliderProxy& p);
  void take_in(detail::ColliderProxy& p);
  void check_new_pending(size_t from);
  void take_in_pending_in(const btVector3& lo, const btVector3& hi);
  void drop_pending(detail::ColliderProxy& p);
  void withdraw_collider(detail::ColliderProxy& p);
  // withdraw_collider's part that takes it out of Bullet and its body (the lists that hold it are kept).
  void leave_bullet(detail::ColliderProxy& p);
  void flush_leaving();
  void place_collider(detail::ColliderProxy& p);
  void follow_bodies();
  void rebuild_body(detail::BodyProxy& b);
  void withdraw_body(detail::BodyProxy& b);
  void leave_world(detail::BodyProxy& b);
  void enter_world(detail::BodyProxy& b);
  void teleport(detail::BodyProxy& b, uint64_t version);
  void set_damping(detail::BodyProxy& b);
  void set_iterations(detail::BodyProxy& b);
  void sweep(detail::BodyProxy& b, const btTransform& from, const btTransform& to);
  void reinsert_all();
  void refresh_bounds(btCollisionObject& o);
  detail::BodyProxy* find_body(GameObject* o) const;
  void mark_left(detail::Proxy& p);
  void forget_left();

  detail::ColliderProxy* collider_of(const btCollisionObject* o, int child) const;
  // What a component is to the physics, told by its type once (not by a cast at every creation step: a
  // stretch of walls brings hundreds of components, and find_body looks at every component up the tree).
  enum class Kind : uint8_t { Unknown, Body, Collider, Other };
  // Inline: find_body asks it of every component up the tree of every collider that arrives.
  Kind kind_of(const Component& c) const {
    const uint32_t t = c.type_index();
    if (t < kinds.size() && kinds[t] != Kind::Unknown) return kinds[t];
    return learn_kind(c);
  }
  Kind learn_kind(const Component& c) const;
  Rigidbody* body_of(Component& c) const {
    return kind_of(c) == Kind::Body ? static_cast<Rigidbody*>(&c) : nullptr;
  }
  Collider* collider_part(Component& c) const {
    return kind_of(c) == Kind::Collider ? static_cast<Collider*>(&c) : nullptr;
  }
  mutable std::vector<Kind> kinds;  // by the type's registration index
  int group_of(int layer) const { return int(1u << layer); }
  int mask_of(int layer) const { return int(matrix[layer]); }

  // Declared in destruction order: the shapes outlive the Bullet world that uses them.
  detail::ShapeCache shapes;
  btEmptyShape empty_shape;
  uint64_t step_index = 1;  // the step about to run: moves taken in now are marked with it
  btDefaultCollisionConfiguration config;
  // Sphere against box by its own closed form (Bullet's default runs the general convex test, GJK and, for a
  // sphere sunk in a box, EPA): the same rounded box, at a tenth of the cost.
  btSphereBoxCollisionAlgorithm::CreateFunc sphere_box, box_sphere;
  detail::Dispatcher dispatcher{&config, step_index};
  detail::Broadphase broadphase;
  detail::PairFilter filter;
  detail::TriggerPairs
      trigger_pairs;  // told by the pair cache while the world removes objects, so it outlives it
  detail::Solver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  detail::DebrisSet debris;  // loose pieces, stepped after Bullet's bodies

  uint32_t matrix[kLayerCount];
  bool matrix_dirty = false;
  uint64_t next_serial = 1;
  std::vector<detail::ColliderProxy*> colliders;
  std::vector<detail::ColliderWatch> watches;  // same order as `colliders`
  std::vector<detail::BodyProxy*> bodies;
  // Loose pieces a burst may bring at once (expect_loose_pieces): room for them is kept in the lists above,
  // made in a step that nothing arrived before, while no pieces fly, so that the burst's frame grows none.
  size_t loose_expected = 0;
  size_t colliders_seen = 0;  // how many there were at the end of the last intake
  void keep_room_for_loose();
  std::vector<detail::Proxy*> left;       // their pairs are dropped without events
  std::vector<detail::Proxy*> graveyard;  // dead proxies, freed once their pairs are dropped
  // Dead bodies' proxies with their pairs dropped, freed a few a frame: a restart ends the crash's hundred
  // pieces with the scene, and each body's memory takes as long to give back as a dozen colliders' to drop.
  std::vector<detail::Proxy*> buried;
  // Collider proxies freed, kept for the next arrivals: a stretch of walls brings hundreds at once, and as
  // many go behind the ball.
  std::vector<detail::ColliderProxy*> spare;
  size_t bodies_in_world = 0;                   // in Bullet's world (loose pieces are not)
  std::vector<detail::ContactPair> touching;    // sorted: the pairs in touch after the last step
  std::vector<detail::ContactPair> sweep_hits;  // found by teleport sweeps since the last step
  std::vector<detail::ContactPair> candidates;
  std::vector<detail::ColliderProxy*> arriving;  // to be inserted at the end of the collider scan
  std::vector<detail::ColliderProxy*> leaving;   // to be taken out of Bullet before it is used again
  // Static colliders in the scene, not yet in Bullet (waiting.cpp), with their bounds.
  struct Waiting {
    detail::ColliderProxy* p;
    btVector3 lo, hi;
  };
  std::vector<Waiting> waiting;
  // Static colliders in the scene not taken in yet, with bounds that hold whatever way they are turned.
  std::vector<Waiting> pending;
  // The newly waiting ones of `list` from `from` on that something still beside them would meet, to `meet`.
  template <class Meet>
  void meet_still_partners(std::vector<Waiting>& list, size_t from, Meet meet);
  template <class Take>
  void take_in_pending_if(Take take);
  struct Reach {
    btVector3 lo, hi;
  };
  std::vector<Reach> reach;                               // what each body could reach in the coming step
  std::vector<std::pair<btVector3, btVector3>> partners;  // what new waiting ones could meet (scratch)
  bool deferred_entry = true;
  // Whether this step takes in and enters its few by turn: not in a frame that brought objects into the scene
  // nor in the one after it (their creation and first-frame steps are work enough), only what could be met.
  bool by_turn = true;
  bool bulk_leave = true;     // every collider leaving at once empties the broadphase at once (flush_leaving)
  bool exact_queries = true;  // overlap_sphere's own test, or Bullet's closest points
  std::vector<GameObject*> scratch_objects;  // add(Rigidbody)'s walk down the tree
  std::vector<detail::ContactEvent> events;
};
