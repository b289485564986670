#pragma once
// Slots with generations: the one home of the ids that handles carry. An id names a slot and the generation
// the slot had when the item went in; once the item is taken out the generation moves on, so every old id
// reads as empty, never as the next item that reuses the slot.
//
// `Ptr` is how the pool holds an item: `std::unique_ptr<T>` when the pool owns it (scene objects), `T*` when
// something else does (components belong to their object).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/handle.h"

namespace qe {

template <class Ptr>
class SlotPool {
 public:
  using T = typename std::pointer_traits<Ptr>::element_type;

  SlotId insert(Ptr item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = uint32_t(slots_.size());
      slots_.push_back({});
    }
    slots_[index].item = std::move(item);
    return {index, slots_[index].gen};
  }
  T* get(SlotId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.gen == id.gen ? to_raw(s.item) : nullptr;
  }
  // Takes the item out (and frees it, when the pool owns it): every id of it goes stale.
  void erase(SlotId id) {
    if (!get(id)) return;
    Slot& s = slots_[id.index];
    s.item = Ptr{};
    ++s.gen;
    free_.push_back(id.index);
  }
  // erase() for each of `n` ids in turn, in one pass: a scene that goes takes three thousand components.
  void erase_all(const SlotId* ids, size_t n) {
    for (size_t i = 0; i < n; ++i) erase(ids[i]);
  }
  // Takes the item out and hands it over (to be freed later): every id of it goes stale at once.
  Ptr take(SlotId id) {
    if (!get(id)) return Ptr{};
    Slot& s = slots_[id.index];
    Ptr item = std::move(s.item);
    s.item = Ptr{};
    ++s.gen;
    free_.push_back(id.index);
    return item;
  }
  size_t size() const { return slots_.size() - free_.size(); }
  // Room for `n` slots (and as many free ones) before either list must move.
  void reserve(size_t n) {
    slots_.reserve(n);
    free_.reserve(n);
  }
  // Every item in the pool, in slot order.
  template <class F>
  void for_each(F&& f) const {
    for (const Slot& s : slots_)
      if (s.item) f(to_raw(s.item));
  }

 private:
  struct Slot {
    Ptr item{};
    uint32_t gen = 1;
  };
  static T* to_raw(const Ptr& p) {
    if constexpr (std::is_pointer_v<Ptr>)
      return p;
    else
      return p.get();
  }
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace qe
