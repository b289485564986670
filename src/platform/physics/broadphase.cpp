/*
 * Puts static solid colliders straight into m_sets[1], the tree of what stays put, and leaves
 * other objects to Bullet's createProxy. A proxy hangs in two structures, a tree leaf that points
 * back at it and a doubly linked stage list headed in m_stageRoots, and a removal must keep both
 * in step. Neither drop_all nor drop_unpaired touches the pair cache, so a proxy's pairs must be
 * gone first. drop_all only detaches the trees; free_dropped later frees their nodes and proxies
 * in slices, and the destructor frees the rest.
 */
#include "platform/physics/broadphase.h"

#include <cstdint>
#include <utility>

#include "platform/physics/proxies.h"

namespace qe::detail {

namespace {

// Pairs a proxy with the leaves of a tree that its box overlaps, as Bullet's own passes do (the lower id
// first; the pair cache applies the pair filter).
struct PairWith : btDbvt::ICollide {
  PairWith(btOverlappingPairCache& cache, btDbvtProxy& proxy) : cache(cache), proxy(proxy) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    // createProxy inserts the new leaf before it runs this query, so the proxy finds itself too.
    if (other == &proxy) return;
    btBroadphaseProxy* a = &proxy;
    btBroadphaseProxy* b = other;
    if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
    cache.addOverlappingPair(a, b);
  }
  btOverlappingPairCache& cache;
  btDbvtProxy& proxy;
};

// The bounds of the bodies and triggers a box overlaps in a tree: what a static solid collider there could
// meet.
struct Partners : btDbvt::ICollide {
  explicit Partners(std::vector<std::pair<btVector3, btVector3>>& out) : out(out) {}
  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // A plain collision object that is no trigger is itself a static solid collider, and two of
    // those never interact.
    if ((o->getUserIndex() & kFlagTrigger) || o->getInternalType() != btCollisionObject::CO_COLLISION_OBJECT)
      out.emplace_back(proxy->m_aabbMin, proxy->m_aabbMax);
  }
  std::vector<std::pair<btVector3, btVector3>>& out;
};

}  // namespace

bool Broadphase::stays_put(const btCollisionObject& o) {
  return o.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && o.isStaticObject() &&
         o.hasContactResponse();
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabb_min, const btVector3& aabb_max,
                                           int shape_type, void* user, int group, int mask,
                                           btDispatcher* dispatcher) {
  if (!stays_put(*static_cast<const btCollisionObject*>(user)))
    return btDbvtBroadphase::createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher);
  auto* proxy =
      new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabb_min, aabb_max, user, group, mask);
  const btDbvtVolume box = btDbvtVolume::FromMM(aabb_min, aabb_max);
  // This stage marks the proxy as filed in m_sets[1]; drop_unpaired picks the tree to remove its
  // leaf from by it.
  proxy->stage = STAGECOUNT;
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = m_sets[1].insert(box, proxy);
  proxy->links[0] = nullptr;
  proxy->links[1] = m_stageRoots[STAGECOUNT];
  if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
  m_stageRoots[STAGECOUNT] = proxy;
  // The tree of what stays put is tidied a little each step after it grows, as after Bullet's own moves.
  m_fixedleft = m_sets[1].m_leaves;
  if (!still_checked_) {
    PairWith pair(*m_paircache, *proxy);
    m_sets[1].collideTV(m_sets[1].m_root, box, pair);
  }
  return proxy;
}

void Broadphase::drop_all() {
  for (btDbvt& tree : m_sets) {
    // The root stands for its whole tree here, so letting go costs the same however many leaves it
    // has.
    if (tree.m_root) dropped_.push_back(tree.m_root);
    tree.m_root = nullptr;
    tree.m_leaves = 0;
  }
  for (btDbvtProxy*& root : m_stageRoots) root = nullptr;
  m_needcleanup = true;
}

void Broadphase::drop_unpaired(btBroadphaseProxy* absproxy) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  m_sets[proxy->stage == STAGECOUNT ? 1 : 0].remove(proxy->leaf);
  // With no proxy before it, this one heads its stage's list, and the head must move on to the
  // next.
  if (proxy->links[0])
    proxy->links[0]->links[1] = proxy->links[1];
  else
    m_stageRoots[proxy->stage] = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  btAlignedFree(proxy);
  m_needcleanup = true;
}

void Broadphase::free_dropped(size_t blocks) {
  for (; blocks > 0 && !dropped_.empty(); --blocks) {
    btDbvtNode* node = dropped_.back();
    dropped_.pop_back();
    // A node holds either children or data, so its kind decides which may be read. Each node uses
    // up one block, a leaf's proxy included: three leaves make five nodes, and free_dropped(2)
    // leaves three for later.
    if (node->isinternal()) {
      dropped_.push_back(node->childs[0]);
      dropped_.push_back(node->childs[1]);
    } else {
      btAlignedFree(node->data);  // its proxy
    }
    btAlignedFree(node);
  }
}

Broadphase::~Broadphase() {
  free_dropped(SIZE_MAX);
}

void Broadphase::still_partners(const btVector3& lo, const btVector3& hi,
                                std::vector<std::pair<btVector3, btVector3>>& out) const {
  // Cleared before the empty-tree return, so that no earlier result is left in it.
  out.clear();
  if (!m_sets[1].m_root) return;
  Partners p(out);
  m_sets[1].collideTV(m_sets[1].m_root, btDbvtVolume::FromMM(lo, hi), p);
}

}  // namespace qe::detail
