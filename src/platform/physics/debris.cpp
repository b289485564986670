#include "platform/physics/debris.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) && !defined(BT_USE_DOUBLE_PRECISION)
#include <emmintrin.h>
#endif

#include "platform/physics/proxies.h"

namespace qe::detail {

namespace {

// Bullet's numbers, so that a piece behaves as a body of the full physics would: contacts are kept from 2 cm
// apart, a sphere sunk deeper than 4 cm is pushed out by its position alone (Bullet's split impulse), a fifth
// of the overlap a step, and both sides' friction of 0.5 combine to 0.25.
constexpr btScalar kSlop = 0.02f;
constexpr btScalar kDeep = 0.04f;
constexpr btScalar kErp = 0.2f;
constexpr btScalar kFriction = 0.25f;
// A piece slower than these for two seconds falls asleep.
constexpr btScalar kSleepSpeed = 0.8f, kSleepSpin = 1.0f, kSleepAfter = 2.0f;
// A piece this far below everything it could land on is never coming back: it rests where it is.
constexpr btScalar kLostDepth = 10;
// A solid sphere's inertia is 2/5 m r^2, so a push at its surface turns it by 5/2 of the push over m r.
constexpr btScalar kSpin = 2.5f;
// A collider unmoved for this many steps is standing still (a hazard moved once a frame skips steps).
constexpr uint64_t kStillAfter = 8;
constexpr uint64_t kFloorEvery = 30;
constexpr int kEvery = 2;  // physics steps per step of the pieces' contacts and motion

bool sees(int group_a, int mask_a, int group_b, int mask_b) {
  return (group_a & mask_b) && (group_b & mask_a);
}

// The closest point of a box to a sphere's centre: the normal from the box to the centre and the gap between
// the surfaces (negative inside; a centre inside the box leaves through the nearest face).
void box_contact(const btTransform& pose, const btVector3& half, const btVector3& centre, btScalar r,
                 btVector3& n, btScalar& gap) {
  const btVector3 local = pose.invXform(centre);
  btVector3 closest = local;
  closest.setMax(-half);
  closest.setMin(half);
  const btVector3 out = local - closest;
  const btScalar d2 = out.length2();
  if (d2 > 1e-12f) {
    const btScalar d = std::sqrt(d2);
    n = pose.getBasis() * (out / d);
    gap = d - r;
    return;
  }
  int axis = 0;
  btScalar depth = BT_LARGE_FLOAT;
  for (int i = 0; i < 3; ++i) {
    const btScalar inside = half[i] - std::abs(local[i]);
    if (inside < depth) {
      depth = inside;
      axis = i;
    }
  }
  btVector3 face(0, 0, 0);
  face[axis] = local[axis] < 0 ? -1 : 1;
  n = pose.getBasis() * face;
  gap = -depth - r;
}

}  // namespace

void DebrisSet::add(BodyProxy& b, int group, int mask) {
  // A burst brings a hundred and more in one step.
  if (pieces_.empty()) pieces_.reserve(128);
  Piece p{};
  p.proxy = &b;
  p.body = b.body;
  p.r = static_cast<const btSphereShape*>(b.parts[0]->shape)->getRadius();
  p.inv_m = b.body->getInvMass();
  p.group = group;
  p.mask = mask;
  pieces_.push_back(p);
  by_x_.clear();
}

namespace {
// Room for `n` in `v`, each element written once (as `with`) so that its pages are there; what it holds is
// kept.
template <class T>
void make_room(std::vector<T>& v, size_t n, const T& with = T{}) {
  if (v.capacity() >= n) return;
  const size_t holds = v.size();
  v.reserve(n);
  v.resize(n, with);
  v.resize(holds);
}
}  // namespace

void DebrisSet::expect(size_t count) {
  // A heap fresh from a burst: each piece touches up to six others and the road, a contact a pair.
  constexpr size_t kContactsPerPiece = 8;
  make_room(pieces_, count);
  make_room(by_x_, count);
  for (std::vector<btScalar>* v : {&sweep_x_, &sweep_y_, &sweep_z_, &sweep_reach_}) make_room(*v, count);
  make_room(near_, count);
  make_room(contacts_, kContactsPerPiece * count);
  // The pieces and the colliders near them.
  const btVector3 zero(0, 0, 0);
  make_room(v_, 2 * count, zero);
  make_room(w_, 2 * count, zero);
  make_room(push_, 2 * count, zero);
}

void DebrisSet::remove(BodyProxy& b) {
  for (size_t i = 0; i < pieces_.size(); ++i)
    if (pieces_[i].proxy == &b) {
      pieces_[i] = pieces_.back();
      pieces_.pop_back();
      by_x_.clear();
      return;
    }
}

// The lowest point of the colliders that stay (Bullet's own bodies come and go), looked for now and then: a
// stretch of road comes or goes a few times a minute.
void DebrisSet::find_floor(const btCollisionWorld& world, uint64_t step_index) {
  if (step_index < floor_step_ + kFloorEvery && floor_step_ != 0) return;
  floor_step_ = step_index;
  has_floor_ = false;
  btScalar lowest = BT_LARGE_FLOAT;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    if (o->getUserIndex() & kFlagDynamic) continue;
    if (const btBroadphaseProxy* h = o->getBroadphaseHandle()) {
      lowest = std::min(lowest, h->m_aabbMin.y());
      has_floor_ = true;
    }
  }
  floor_ = lowest - kLostDepth;
}

void DebrisSet::step(const btCollisionWorld& world, btBroadphaseInterface& broadphase,
                     const btVector3& gravity, float dt, uint64_t step_index) {
  moved_ = false;
  if (pieces_.empty()) {
    idle_ = true;
    return;
  }
  // A heap that comes after a step with no pieces at all starts the cadence afresh: its first step is one of
  // forces only, whatever the heap before it lived, and no time is owed from it.
  if (idle_) {
    idle_ = false;
    steps_ = 0;
    owed_ = 0;
  }
  find_floor(world, step_index);
  int iterations = 1;
  for (Piece& p : pieces_) {
    btRigidBody& b = *p.body;
    const btTransform& t = b.getWorldTransform();
    p.p = t.getOrigin();
    p.q = t.getRotation();
    p.v = p.w = btVector3(0, 0, 0);
    p.speed = 0;
    p.awake = b.isActive();
    if (!p.awake) continue;
    if (b.getDeactivationTime() > kSleepAfter || (has_floor_ && p.p.y() + p.r < floor_)) {
      b.setLinearVelocity(p.v);
      b.setAngularVelocity(p.w);
      b.clearForces();
      b.setActivationState(ISLAND_SLEEPING);
      p.awake = false;
      continue;
    }
    if (b.getLinearDamping() != p.drag || b.getAngularDamping() != p.angular_drag) {
      p.drag = b.getLinearDamping();
      p.angular_drag = b.getAngularDamping();
      p.keep_v = kept_v_.of(p.drag, dt);
      p.keep_w = kept_w_.of(p.angular_drag, dt);
    }
    const bool falls = !(b.getFlags() & BT_DISABLE_WORLD_GRAVITY);
    p.v = (b.getLinearVelocity() +
           ((falls ? gravity : btVector3(0, 0, 0)) + b.getTotalForce() * p.inv_m) * dt) *
          p.keep_v;
    p.w = b.getAngularVelocity() * p.keep_w;
    p.speed = p.v.length();
    b.clearForces();
    iterations = std::max(iterations, p.proxy->iterations);
  }
  // Forces and gravity act every step; contacts and motion every other step, over both. Pieces move slowly
  // beside their size (a few units a second, 0.4 across), and half the steps halve their cost.
  owed_ += dt;
  if (++steps_ % kEvery != 0) {
    for (const Piece& p : pieces_)
      if (p.awake) {
        p.body->setLinearVelocity(p.v);
        p.body->setAngularVelocity(p.w);
      }
    return;
  }
  const float span = owed_;
  owed_ = 0;
  moved_ = true;
  // The share of an overlap put right per solve, as Bullet's fifth a step would over the steps it covers.
  erp_ = 1 - std::pow(1 - kErp, span / dt);
  gather_obstacles(broadphase, span, step_index);
  find_contacts(span);
  solve(iterations, span);
  integrate(iterations, span);
}

void DebrisSet::gather_obstacles(btBroadphaseInterface& broadphase, float dt, uint64_t step_index) {
  obstacles_.clear();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (const Piece& p : pieces_) {
    if (has_floor_ && p.p.y() + p.r < floor_) continue;
    const btScalar reach = p.r + kSlop + p.speed * dt;
    lo.setMin(p.p - btVector3(reach, reach, reach));
    hi.setMax(p.p + btVector3(reach, reach, reach));
  }
  if (lo.x() > hi.x()) return;
  struct Found : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
      objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  } found;
  broadphase.aabbTest(lo, hi, found);
  // In the order the colliders were made, not the order the broadphase's tree holds them in: that depends on
  // when each entered Bullet (a stretch laid ahead enters a few a step, or at once when a query reaches it),
  // and the passes push the pieces in the order of their contacts.
  std::sort(found.objects.begin(), found.objects.end(),
            [](const btCollisionObject* a, const btCollisionObject* b) {
              return proxy_of(a)->serial < proxy_of(b)->serial;
            });
  for (const btCollisionObject* o : found.objects) {
    if (!o->hasContactResponse()) continue;  // triggers
    // How it moved since it was last seen; Bullet's own bodies know their velocity.
    const btVector3& origin = o->getWorldTransform().getOrigin();
    auto [it, fresh] = tracks_.try_emplace(o, Track{origin, step_index, step_index, btVector3(0, 0, 0)});
    Track& t = it->second;
    if (!fresh && origin != t.origin) {
      const uint64_t steps = std::clamp<uint64_t>(step_index - t.moved_step, 1, kStillAfter);
      t.velocity = (origin - t.origin) / (btScalar(steps) * dt);
      t.origin = origin;
      t.moved_step = step_index;
    } else if (step_index - t.moved_step > kStillAfter) {
      t.velocity.setZero();
    }
    t.seen_step = step_index;
    btVector3 velocity = t.velocity;
    if (const btRigidBody* body = btRigidBody::upcast(o); body && !body->isStaticOrKinematicObject())
      velocity = body->getLinearVelocity();
    const btCollisionShape& shape = *o->getCollisionShape();
    if (shape.isCompound()) {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i)
        add_obstacle(*o, *compound.getChildShape(i), o->getWorldTransform() * compound.getChildTransform(i),
                     velocity);
    } else {
      add_obstacle(*o, shape, o->getWorldTransform(), velocity);
    }
  }
  // Colliders long out of reach are forgotten (their objects may be freed and the addresses reused).
  if (step_index % 64 == 0)
    std::erase_if(tracks_, [&](const auto& e) { return step_index - e.second.seen_step > 16; });
}

void DebrisSet::add_obstacle(const btCollisionObject& o, const btCollisionShape& shape,
                             const btTransform& pose, const btVector3& velocity) {
  Obstacle ob;
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    ob.box = true;
    ob.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
  } else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    ob.box = false;
    ob.half = btVector3(static_cast<const btSphereShape&>(shape).getRadius(), 0, 0);
  } else {
    return;  // the empty shape of a body with no solid part
  }
  ob.pose = pose;
  shape.getAabb(pose, ob.lo, ob.hi);
  ob.velocity = velocity;
  const btBroadphaseProxy* h = o.getBroadphaseHandle();
  ob.group = h->m_collisionFilterGroup;
  ob.mask = h->m_collisionFilterMask;
  obstacles_.push_back(ob);
}

// A contact from `gap` apart (negative: overlapping) along `n`, from b to a, with `relative` the velocity of
// a against b. Two that part faster than the gap grows by a few millimetres a step are left out.
void DebrisSet::touch(int a, int b, const btVector3& n, btScalar gap, const btVector3& relative, float dt) {
  if (gap > 0 && gap + relative.dot(n) * dt > kSlop / 20) return;
  Contact c;
  c.a = a;
  c.b = b;
  c.n = n;
  c.gap = gap;
  contacts_.push_back(c);
}

void DebrisSet::find_contacts(float dt) {
  contacts_.clear();
  const int n = int(pieces_.size());
  for (int i = 0; i < n; ++i) {
    Piece& p = pieces_[size_t(i)];
    const btScalar reach = kSlop + p.speed * dt;
    const btVector3 around(p.r + reach, p.r + reach, p.r + reach);
    const btVector3 lo = p.p - around, hi = p.p + around;
    for (size_t j = 0; j < obstacles_.size(); ++j) {
      const Obstacle& o = obstacles_[j];
      // A sleeping piece only feels what moves into it.
      if (!p.awake && o.velocity.isZero()) continue;
      if (!TestAabbAgainstAabb2(lo, hi, o.lo, o.hi) || !sees(p.group, p.mask, o.group, o.mask)) continue;
      btVector3 normal;
      btScalar gap;
      if (o.box) {
        box_contact(o.pose, o.half, p.p, p.r, normal, gap);
      } else {
        const btVector3 d = p.p - o.pose.getOrigin();
        const btScalar len = d.length();
        normal = len > 1e-6f ? d / len : btVector3(0, 1, 0);
        gap = len - o.half.x() - p.r;
      }
      if (gap >= reach) continue;
      if (!p.awake) {
        p.awake = true;
        p.body->activate(true);
      }
      touch(i, -int(j) - 1, normal, gap, p.v - o.velocity, dt);
    }
  }
  // Piece against piece: a sweep along x over the pieces in x order (kept from the last step, so the sort
  // has little to do).
  if (by_x_.size() != pieces_.size()) {
    by_x_.resize(pieces_.size());
    for (int i = 0; i < n; ++i) by_x_[size_t(i)] = i;
  }
  for (size_t i = 1; i < by_x_.size(); ++i) {
    const int k = by_x_[i];
    const btScalar x = pieces_[size_t(k)].p.x();
    size_t j = i;
    for (; j > 0 && pieces_[size_t(by_x_[j - 1])].p.x() > x; --j) by_x_[j] = by_x_[j - 1];
    by_x_[j] = k;
  }
  // Each piece's reach: its radius, half the contact distance and its move this step; two pieces meet
  // when their reaches overlap.
  const size_t m = by_x_.size();
  for (std::vector<btScalar>* v : {&sweep_x_, &sweep_y_, &sweep_z_, &sweep_reach_}) v->resize(m);
  near_.resize(m);
  btScalar longest = 0;
  for (size_t ii = 0; ii < m; ++ii) {
    const Piece& p = pieces_[size_t(by_x_[ii])];
    sweep_x_[ii] = p.p.x();
    sweep_y_[ii] = p.p.y();
    sweep_z_[ii] = p.p.z();
    sweep_reach_[ii] = p.r + kSlop / 2 + p.speed * dt;
    longest = std::max(longest, sweep_reach_[ii]);
  }
  // The pairs each piece's reach meets are found by position alone, then taken in order: the same pairs in
  // the same order as taking each as it is found, since taking one only wakes pieces.
  for (size_t ii = 0; ii < m; ++ii) {
    const size_t found = near_ones(ii, longest);
    if (found == 0) continue;
    const int i = by_x_[ii];
    Piece& a = pieces_[size_t(i)];
    for (size_t k = 0; k < found; ++k) {
      const int j = by_x_[near_[k]];
      Piece& b = pieces_[size_t(j)];
      if ((!a.awake && !b.awake) || !sees(a.group, a.mask, b.group, b.mask)) continue;
      const btVector3 d = a.p - b.p;
      // A sleeping piece is a fixed stone to a slow one, and woken by a fast one.
      Piece& sleeper = a.awake ? b : a;
      const Piece& mover = a.awake ? a : b;
      if (!sleeper.awake && mover.v.length2() > kSleepSpeed * kSleepSpeed) {
        sleeper.awake = true;
        sleeper.body->activate(true);
      }
      const btScalar len = d.length();
      touch(i, j, len > 1e-6f ? d / len : btVector3(0, 1, 0), len - a.r - b.r, a.v - b.v, dt);
    }
  }
}

// The sweep goes along x from `ii` and stops at the first piece further along than the two longest reaches;
// a heap fresh from a burst has two dozen pieces within that, a few of them touching. Four are tested at a
// time where the processor can, with the same arithmetic as one at a time, so the same ones are found.
size_t DebrisSet::near_ones(size_t ii, btScalar longest) {
  const size_t m = sweep_x_.size();
  const btScalar* const xs = sweep_x_.data();
  const btScalar* const ys = sweep_y_.data();
  const btScalar* const zs = sweep_z_.data();
  const btScalar* const rs = sweep_reach_.data();
  uint32_t* const near = near_.data();
  const btScalar ax = xs[ii], ay = ys[ii], az = zs[ii], ar = rs[ii];
  const btScalar window = ar + longest;
  size_t found = 0;
  size_t jj = ii + 1;
#if defined(__SSE2__) && !defined(BT_USE_DOUBLE_PRECISION)
  const __m128 vax = _mm_set1_ps(ax), vay = _mm_set1_ps(ay), vaz = _mm_set1_ps(az), var = _mm_set1_ps(ar);
  const __m128 vwindow = _mm_set1_ps(window), sign = _mm_set1_ps(-0.0f);
  for (; jj + 4 <= m; jj += 4) {
    const __m128 bx = _mm_loadu_ps(xs + jj), by = _mm_loadu_ps(ys + jj), bz = _mm_loadu_ps(zs + jj);
    const __m128 touch_at = _mm_add_ps(var, _mm_loadu_ps(rs + jj));
    const __m128 dy = _mm_sub_ps(vay, by), dz = _mm_sub_ps(vaz, bz), dx = _mm_sub_ps(vax, bx);
    const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const __m128 apart = _mm_or_ps(_mm_or_ps(_mm_cmpge_ps(_mm_andnot_ps(sign, dy), touch_at),
                                             _mm_cmpge_ps(_mm_andnot_ps(sign, dz), touch_at)),
                                   _mm_cmpge_ps(d2, _mm_mul_ps(touch_at, touch_at)));
    unsigned meet = ~unsigned(_mm_movemask_ps(apart)) & 0xFu;
    const unsigned past = unsigned(_mm_movemask_ps(_mm_cmpgt_ps(_mm_sub_ps(bx, vax), vwindow)));
    if (past) meet &= (past & (0u - past)) - 1;  // only those before the first one past the window
    for (; meet; meet &= meet - 1) near[found++] = uint32_t(jj + size_t(__builtin_ctz(meet)));
    if (past) return found;
  }
#endif
  for (; jj < m; ++jj) {
    if (xs[jj] - ax > window) break;
    const btScalar touch_at = ar + rs[jj];
    const btScalar dy = ay - ys[jj], dz = az - zs[jj], dx = ax - xs[jj];
    if (std::abs(dy) >= touch_at || std::abs(dz) >= touch_at ||
        dx * dx + dy * dy + dz * dz >= touch_at * touch_at)
      continue;
    near[found++] = uint32_t(jj);
  }
  return found;
}

#if defined(__SSE2__) && !defined(BT_USE_DOUBLE_PRECISION)
namespace {
// A vector's x, y and z in the first three lanes; the fourth is carried along.
inline __m128 load(const btVector3& v) {
  return _mm_loadu_ps(&v[0]);
}
// All four lanes: the fourth of the packed velocities and of a contact's friction is never read, and the
// pieces take back only x, y and z.
inline void store(btVector3& v, __m128 x) {
  _mm_storeu_ps(&v[0], x);
}
// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x), as btVector3::cross, lane by lane.
inline __m128 cross(__m128 a, __m128 b) {
  const __m128 a_yzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
  const __m128 b_zxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
  const __m128 a_zxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
  const __m128 b_yzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
  return _mm_sub_ps(_mm_mul_ps(a_yzx, b_zxy), _mm_mul_ps(a_zxy, b_yzx));
}
// x a.x + y b.y, then + z: btVector3::dot's order.
inline btScalar dot(__m128 a, __m128 b) {
  const __m128 m = _mm_mul_ps(a, b);
  const __m128 y = _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 1, 1, 1));
  const __m128 z = _mm_movehl_ps(m, m);
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(m, y), z));
}
}  // namespace
#endif

// One pass of the impulses over the contacts; the largest push's square. With SSE2 each vector's three
// components are worked side by side: every lane takes the scalar form's operations in the same order, so the
// pushes come out the same to the bit.
btScalar DebrisSet::pass() {
  btScalar change = 0;
  for (Contact& c : contacts_) {
    if (c.k_n <= 0) continue;
    btVector3& va = v_[size_t(c.ia)];
    btVector3& wa = w_[size_t(c.ia)];
    btVector3& vb = v_[size_t(c.ib)];
    btVector3& wb = w_[size_t(c.ib)];
#if defined(__SSE2__) && !defined(BT_USE_DOUBLE_PRECISION)
    const __m128 n = load(c.n), ra = load(c.ra), rb = load(c.rb);
    const __m128 va4 = load(va), wa4 = load(wa), vb4 = load(vb), wb4 = load(wb);
    const __m128 rel = _mm_sub_ps(_mm_sub_ps(_mm_add_ps(va4, cross(wa4, ra)), vb4), cross(wb4, rb));
    const btScalar vn = dot(rel, n);
    const btScalar normal = std::max<btScalar>(0, c.normal + (c.bias - vn) * c.inv_kn);
    if (normal == 0 && c.normal == 0) continue;
    const __m128 slide = _mm_sub_ps(rel, _mm_mul_ps(n, _mm_set1_ps(vn)));
    const __m128 was = load(c.friction);
    __m128 friction = _mm_sub_ps(was, _mm_mul_ps(slide, _mm_set1_ps(c.inv_kt)));
    const btScalar most = kFriction * normal;
    const btScalar f2 = dot(friction, friction);
    if (f2 > most * most) friction = _mm_mul_ps(friction, _mm_set1_ps(most / std::sqrt(f2)));
    const __m128 dp = _mm_add_ps(_mm_mul_ps(n, _mm_set1_ps(normal - c.normal)), _mm_sub_ps(friction, was));
    change = std::max(change, dot(dp, dp));
    c.normal = normal;
    store(c.friction, friction);
    store(va, _mm_add_ps(va4, _mm_mul_ps(dp, _mm_set1_ps(c.im_a))));
    // The second side is read again, after the first is written: a contact's two sides may be one vector.
    store(vb, _mm_sub_ps(load(vb), _mm_mul_ps(dp, _mm_set1_ps(c.im_b))));
    store(wa, _mm_add_ps(load(wa), _mm_mul_ps(cross(ra, dp), _mm_set1_ps(c.spin_a))));
    store(wb, _mm_sub_ps(load(wb), _mm_mul_ps(cross(rb, dp), _mm_set1_ps(c.spin_b))));
#else
    const btVector3 rel = va + wa.cross(c.ra) - vb - wb.cross(c.rb);
    const btScalar vn = rel.dot(c.n);
    const btScalar normal = std::max<btScalar>(0, c.normal + (c.bias - vn) * c.inv_kn);
    // Two that stay apart (a gap they do not close) push nothing, along the normal or across it.
    if (normal == 0 && c.normal == 0) continue;
    // The push along the normal and, as friction, across it (the normal push leaves the sliding velocity
    // as it was).
    const btVector3 slide = rel - c.n * vn;
    btVector3 friction = c.friction - slide * c.inv_kt;
    const btScalar most = kFriction * normal;
    const btScalar f2 = friction.length2();
    if (f2 > most * most) friction *= most / std::sqrt(f2);
    const btVector3 dp = c.n * (normal - c.normal) + (friction - c.friction);
    change = std::max(change, dp.length2());
    c.normal = normal;
    c.friction = friction;
    va += dp * c.im_a;
    vb -= dp * c.im_b;
    wa += c.ra.cross(dp) * c.spin_a;
    wb -= c.rb.cross(dp) * c.spin_b;
#endif
  }
  return change;
}

// Sequential impulses: each contact keeps the two sides from approaching (closing a gap is allowed, a shallow
// overlap is pushed apart a fifth a step), with Coulomb friction at the contact point, so that a piece on the
// road rolls rather than slides. The passes run over packed velocities, the obstacles' after the pieces'.
void DebrisSet::solve(int iterations, float dt) {
  const size_t n = pieces_.size();
  v_.resize(n + obstacles_.size());
  w_.resize(v_.size());
  for (size_t i = 0; i < n; ++i) {
    v_[i] = pieces_[i].v;
    w_[i] = pieces_[i].w;
  }
  for (size_t j = 0; j < obstacles_.size(); ++j) {
    v_[n + j] = obstacles_[j].velocity;
    w_[n + j].setZero();
  }
  for (Contact& c : contacts_) {
    const Piece& a = pieces_[size_t(c.a)];
    const Piece* b = c.b >= 0 ? &pieces_[size_t(c.b)] : nullptr;
    const btScalar im_a = a.awake ? a.inv_m : 0, im_b = b && b->awake ? b->inv_m : 0;
    c.ia = c.a;
    c.ib = b ? c.b : int(n) - c.b - 1;
    c.ra = c.n * -a.r;
    c.rb = b ? c.n * b->r : btVector3(0, 0, 0);
    c.im_a = im_a;
    c.im_b = im_b;
    c.spin_a = im_a * kSpin / (a.r * a.r);
    c.spin_b = b ? im_b * kSpin / (b->r * b->r) : 0;
    c.k_n = im_a + im_b;
    c.inv_kn = c.k_n > 0 ? 1 / c.k_n : 0;
    c.inv_kt = c.inv_kn / (1 + kSpin);
    c.bias = c.gap > 0 ? -c.gap / dt : c.gap > -kDeep ? erp_ * -c.gap / dt : 0;
  }
  // A pass that changes no push by more than a thousandth of a resting piece's weight over a step ends the
  // solve early: once the heap has scattered, most pieces only touch the road, which one pass settles.
  btScalar lightest = BT_LARGE_FLOAT;
  for (const Piece& p : pieces_) lightest = std::min(lightest, 1 / std::max(p.inv_m, btScalar(1e-6f)));
  const btScalar settled = 1e-3f * 9.81f * dt * lightest;
  for (int it = 0; it < iterations; ++it) {
    const btScalar change = pass();
    if (change < settled * settled) break;
  }
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      pieces_[i].v[k] = v_[i][k];
      pieces_[i].w[k] = w_[i][k];
    }
}

// Overlaps deeper than a few centimetres (the pieces laid inside the road, the heap pressed together) are
// pushed apart by position alone, a fifth a step, solved together as the velocities are (Bullet's split
// impulse): a column of pieces sunk in the road rises as one, and what it pushes aside moves aside.
void DebrisSet::integrate(int iterations, float dt) {
  push_.assign(v_.size(), btVector3(0, 0, 0));
  const bool deep =
      std::any_of(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.gap <= -kDeep; });
  for (int it = 0; deep && it < iterations; ++it)
    for (Contact& c : contacts_) {
      if (c.gap > -kDeep || c.k_n <= 0) continue;
      const btScalar rel = (push_[size_t(c.ia)] - push_[size_t(c.ib)]).dot(c.n);
      const btScalar total = std::max<btScalar>(0, c.pushed + (erp_ * -c.gap / dt - rel) * c.inv_kn);
      const btVector3 d = c.n * (total - c.pushed);
      c.pushed = total;
      push_[size_t(c.ia)] += d * c.im_a;
      push_[size_t(c.ib)] -= d * c.im_b;
    }
  for (size_t i = 0; i < pieces_.size(); ++i) pieces_[i].p += push_[i] * dt;
  for (Piece& p : pieces_) {
    if (!p.awake) continue;
    p.p += p.v * dt;
    // The turn of a step is small: the first-order step of the orientation, kept of unit length.
    const btVector3 half = p.w * (btScalar(0.5) * dt);
    p.q += btQuaternion(half.x(), half.y(), half.z(), 0) * p.q;
    p.q.normalize();
    btRigidBody& b = *p.body;
    b.setWorldTransform(btTransform(p.q, p.p));
    b.setLinearVelocity(p.v);
    b.setAngularVelocity(p.w);
    const bool slow = p.v.length2() < kSleepSpeed * kSleepSpeed && p.w.length2() < kSleepSpin * kSleepSpin;
    b.setDeactivationTime(slow ? b.getDeactivationTime() + dt : 0);
  }
}

}  // namespace qe::detail
