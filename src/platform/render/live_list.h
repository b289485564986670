#pragma once
// The awake components of one type, for the renderer to walk without searching the scene. Components enlist
// at awake and leave in their destructor (so a destroyed object's copy, a prototype or a world being torn
// down never leaves a dangling entry). Removal swaps with the last entry: O(1), order not kept.
#include <cstdint>
#include <vector>

namespace qe {

template <class T>
class LiveList {
 public:
  void add(T* t, int32_t& index) {
    if (index >= 0) return;
    index = int32_t(items_.size());
    items_.push_back(t);
    indices_.push_back(&index);
  }
  void remove(int32_t& index) {
    if (index < 0) return;
    const size_t i = size_t(index), last = items_.size() - 1;
    items_[i] = items_[last];
    indices_[i] = indices_[last];
    *indices_[i] = int32_t(i);
    items_.pop_back();
    indices_.pop_back();
    index = -1;
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
  std::vector<int32_t*> indices_;
};

}  // namespace qe
