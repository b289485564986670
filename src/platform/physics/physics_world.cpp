#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>

#include "platform/physics/bullet_world.h"
#include "platform/physics/convert.h"
#include "platform/physics/physics.h"

namespace qe {

using namespace detail;

PhysicsWorld::Impl::Impl() {
  for (auto& row : matrix) row = kAllLayers;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&trigger_pairs);
  // Static colliders are kept asleep so that Bullet does not refresh their bounds every step; the sync
  // refreshes the ones that moved.
  world.setForceUpdateAllAabbs(false);
  // A collider moved through its Transform is tested for new pairs in the step's own broadphase pass, not at
  // once when it moves: a hazard that slides every frame is tested once per step, not once per move.
  broadphase.m_deferedcollide = true;
  world.setGravity(btVector3(0, -9.81f, 0));
  box_sphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphere_box);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &box_sphere);
}

PhysicsWorld::Impl::~Impl() {
  flush_leaving();
  for (BodyProxy* b : bodies) {
    if (b->in_world && !b->debris) world.removeRigidBody(b->body);
    ProxyAccess::of(*b->rb) = nullptr;
  }
  for (ColliderProxy* p : colliders) {
    if (p->own && p->own->getBroadphaseHandle()) world.removeCollisionObject(p->own);
    ProxyAccess::of(*p->collider) = nullptr;
  }
  for (Proxy* p : graveyard) free_proxy(p);
  for (Proxy* p : buried) free_proxy(p);
  for (BodyProxy* b : bodies) free_proxy(b);
  for (ColliderProxy* p : colliders) free_proxy(p);
  for (ColliderProxy* p : spare) free_proxy(p);
}

void PhysicsWorld::Impl::step(float dt) {
  sync_in();
  // Colliders that left (hidden, disabled, destroyed) are forgotten before the contacts are compared: they
  // leave their triggers with no exit event.
  forget_left();
  if (bodies_in_world > 0) {
    world.stepSimulation(dt, 0, dt);
  } else {
    // Only static colliders and triggers: contacts without the dynamics.
    btDispatcherInfo& info = world.getDispatchInfo();
    info.m_timeStep = dt;
    info.m_stepCount = 0;
    broadphase.calculateOverlappingPairs(&dispatcher);
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), info, &dispatcher);
  }
  debris.step(world, broadphase, world.getGravity(), dt, step_index);
  follow_bodies();
  update_triggers();
  // Moves taken in from here on (during event delivery, say) belong to the next step.
  ++step_index;
  sync_out();
  collect_contacts();
  diff_contacts();
  deliver_events();
}

// ---------------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

void PhysicsWorld::expect_loose_pieces(size_t count) {
  impl_->debris.expect(count);
  impl_->loose_expected = std::max(impl_->loose_expected, count);
}
PhysicsWorld::~PhysicsWorld() {
  if (world_) world_->unwatch(this);
}

void PhysicsWorld::attached(World& w) {
  world_ = &w;
  // Bodies first, so that the colliders already in the scene join as parts of them.
  w.watch<Rigidbody>(this);
  w.watch<Collider>(this);
}

void PhysicsWorld::component_awake(Component& c) {
  settle();
  switch (impl_->kind_of(c)) {
    case Impl::Kind::Body:
      impl_->add(static_cast<Rigidbody&>(c));
      break;
    case Impl::Kind::Collider:
      impl_->add(static_cast<Collider&>(c));
      break;
    default:
      break;
  }
}

void PhysicsWorld::component_destroyed(Component& c) {
  if (impl_->gathering) {
    const Impl::Kind k = impl_->kind_of(c);
    if (k == Impl::Kind::Body || k == Impl::Kind::Collider)
      impl_->gone.push_back({&c, k == Impl::Kind::Body});
    return;
  }
  if (auto* r = impl_->body_of(c))
    impl_->remove(*r);
  else if (auto* k = impl_->collider_part(c))
    impl_->remove(*k);
}

void PhysicsWorld::destructions_begin() {
  impl_->gathering = true;
}

void PhysicsWorld::destructions_end() {
  impl_->gathering = false;
  impl_->settle_gone();
}

void PhysicsWorld::settle() const {
  if (!impl_->gone.empty()) impl_->settle_gone();
}

Vec3 PhysicsWorld::gravity() const {
  return to_vec(impl_->world.getGravity());
}
void PhysicsWorld::set_gravity(const Vec3& g) {
  settle();
  impl_->world.setGravity(to_bt(g));
  // Bullet gives the new gravity only to awake bodies; sleeping ones would wake up with the old one.
  for (BodyProxy* b : impl_->bodies)
    if (b->body && b->gravity && !b->kinematic) b->body->setGravity(to_bt(g));
}

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
  settle();
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    warn("physics: set_layers_collide(" + std::to_string(a) + ", " + std::to_string(b) +
         "): layers are 0..31; the matrix is unchanged");
    return;
  }
  if (layers_collide(a, b) == collide) return;
  uint32_t* m = impl_->matrix;
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  // Set at start-up, before anything is in Bullet, it costs nothing; later, everything goes back in.
  if (impl_->world.getNumCollisionObjects() > 0) impl_->matrix_dirty = true;
}

bool PhysicsWorld::layers_collide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return impl_->matrix[a] & (1u << b);
}

void PhysicsWorld::step_physics(float dt) {
  settle();
  impl_->by_turn = !world_ || world_->quiet_frame();
  impl_->step(dt);
}

size_t PhysicsWorld::collider_count() const {
  settle();
  return impl_->colliders.size();
}
size_t PhysicsWorld::objects_in_bullet() const {
  settle();
  impl_->flush_leaving();
  impl_->enter_all_waiting();
  return size_t(impl_->world.getNumCollisionObjects());
}
size_t PhysicsWorld::colliders_waiting() const {
  settle();
  return impl_->waiting.size() + impl_->pending.size();
}
size_t PhysicsWorld::touching_pairs() const {
  settle();
  return impl_->touching.size();
}

void PhysicsWorld::after_frame() {
  settle();
  impl_->flush_leaving();
  if (load_frames_left_ > 0) {
    --load_frames_left_;
    return;
  }
  // What a scene that went left in the broadphase (about 500 proxies, each with its leaf, and the nodes above
  // them) goes back over half a second: 128 a frame cost each such frame a twentieth of an ordinary one.
  constexpr size_t kBlocksFreedPerFrame = 48;
  impl_->broadphase.free_dropped(kBlocksFreedPerFrame);
  constexpr size_t kBodiesFreedPerFrame = 16;
  std::vector<Proxy*>& buried = impl_->buried;
  for (size_t i = 0; i < kBodiesFreedPerFrame && !buried.empty(); ++i) {
    free_proxy(buried.back());
    buried.pop_back();
  }
}

void PhysicsWorld::set_bulk_leave(bool on) {
  settle();
  impl_->bulk_leave = on;
}

void PhysicsWorld::dump(Json& state) {
  settle();
  impl_->flush_leaving();
  impl_->enter_all_waiting();
  Json p;
  p["colliders"] = impl_->colliders.size();
  p["bodies"] = impl_->bodies.size();
  p["bodies_in_world"] = impl_->bodies_in_world;
  p["bullet_objects"] = impl_->world.getNumCollisionObjects();
  p["touching_pairs"] = impl_->touching.size();
  p["shared_shapes"] = impl_->shapes.size();
  Vec3 g = gravity();
  p["gravity"] = Json::array({g.x, g.y, g.z});
  state["physics"] = std::move(p);
}

PhysicsWorld& physics() {
  PhysicsWorld* p = world().subsystem<PhysicsWorld>();
  assert(p && "the app added no PhysicsWorld");
  return *p;
}

}  // namespace qe
