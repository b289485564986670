#pragma once
// Internal: the broadphase pairs that involve a trigger, kept up to date by the pair cache itself (it reports
// every pair it adds and removes). Each step the pairs in which something moved are tested exactly
// (overlap.h); the others keep what they had, so a trigger lying among hundreds of still boxes costs nothing.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qe::detail {

struct TriggerPair {
  const btCollisionObject* a;
  const btCollisionObject* b;
  uint64_t inside = 0;  // which parts of the other side (bit 0 for a single collider) overlap the trigger
  bool fresh = true;    // not tested yet
};

class TriggerPairs : public btOverlappingPairCallback {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override;
  void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                              btDispatcher* dispatcher) override;
  // The cache reports each pair of a removed proxy through removeOverlappingPair.
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

  std::vector<TriggerPair>& pairs() { return pairs_; }
  const std::vector<TriggerPair>& pairs() const { return pairs_; }

 private:
  static uint64_t key(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1);
  std::vector<TriggerPair> pairs_;
  std::unordered_map<uint64_t, uint32_t> index_;
};

}  // namespace qe::detail
