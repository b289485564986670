/*
 * Keeps the broadphase pairs that involve a trigger in a dense vector, with a map from pair key to
 * position, so that a removal needs no search.
 */
#include "platform/physics/trigger_pairs.h"

#include <algorithm>

#include "platform/physics/proxies.h"

namespace qe::detail {

uint64_t TriggerPairs::key(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
  const auto a = uint32_t(p0->m_uniqueId), b = uint32_t(p1->m_uniqueId);
  // Smaller id on top: ids 7 and 3 give 3 << 32 | 7 in either order.
  return uint64_t(std::min(a, b)) << 32 | std::max(a, b);
}

btBroadphasePair* TriggerPairs::addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) {
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (!((a->getUserIndex() | b->getUserIndex()) & kFlagTrigger)) return nullptr;
  auto [it, fresh] = index_.try_emplace(key(p0, p1), uint32_t(pairs_.size()));
  if (fresh) pairs_.push_back({a, b});
  return nullptr;
}

void* TriggerPairs::removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) {
  auto it = index_.find(key(p0, p1));
  if (it == index_.end()) return nullptr;
  const uint32_t i = it->second;
  index_.erase(it);
  // The last pair fills the hole and its index follows. Skipped when the removed pair is itself
  // last, or its erased key would go back in.
  if (i + 1 != pairs_.size()) {
    pairs_[i] = pairs_.back();
    const TriggerPair& moved = pairs_[i];
    index_[key(moved.a->getBroadphaseHandle(), moved.b->getBroadphaseHandle())] = i;
  }
  pairs_.pop_back();
  return nullptr;
}

}  // namespace qe::detail
