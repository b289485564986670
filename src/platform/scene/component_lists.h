#pragma once
// The one place that keeps track of live components. A component joins its type's list at its creation step
// (in creation order) and leaves it at the end of the frame in which it is destroyed. Two ways to use it:
//
// - Views: `world.components<T>()` walks every live component of type T or a type derived from it, type by
//   type in registration order, each type in creation order, skipping the ones destroyed this frame. Nothing
//   is allocated. The view reads the lists as they are: do not create components of T while walking it.
// - Watchers: an engine layer that must act when a component comes or goes (the physics makes and drops its
//   bodies) watches a type: it hears of every live component of that type at once, then of each one's
//   creation step (just before the component's own) and of its destruction (just after the component's own
//   destruction step, before it is freed).
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"

namespace qe {

class ComponentWatcher {
 public:
  virtual ~ComponentWatcher() = default;
  virtual void component_awake(Component& c) = 0;
  virtual void component_destroyed(Component& c) = 0;
  // Around one pass of destruction steps (the end of a frame; a scene that goes is one pass of thousands):
  // the destructions told between the two may be acted on together at the end, provided that the watcher
  // answers any call in between as if each had been acted on when it was told. No component told of is freed
  // before the end.
  virtual void destructions_begin() {}
  virtual void destructions_end() {}
};

template <class T>
class ComponentView;

class ComponentLists {
 public:
  // At a component's creation step (inline: a road recycling brings nearly a thousand in one frame).
  void add(Component* c) {
    const uint32_t t = c->type_index();
    if (lists_.size() <= t) grow(t);
    TypeEntry& e = types_[t];
    if (!e.first) {
      e.first = c;
      ++seen_types_;
    }
    lists_[t].push_back(c);
    for (ComponentWatcher* w : watchers_of(*c)) w->component_awake(*c);
  }
  // A component of this type was destroyed: its list is swept at the end of the frame (inline: a scene that
  // goes marks three thousand).
  void mark_dirty(uint32_t type) {
    if (type < types_.size()) {
      types_[type].dirty = true;
      any_dirty_ = true;
    }
  }
  void sweep();
  // Inline as add() is: a scene that goes tells of three thousand, most of a type nobody watches.
  void notify_destroyed(Component& c) const {
    if (c.type_index() >= types_.size()) return;  // no component of its type ever arrived: nobody heard of it
    for (ComponentWatcher* w : watchers_of(c)) w->component_destroyed(c);
  }

  // The lists of the types that are T or derive from T (that have had a component yet).
  template <class T>
  const std::vector<uint32_t>& types_of() const {
    Cache& cache = cache_[std::type_index(typeid(T))];
    if (cache.seen != seen_types_) {
      // A type's answer never changes: each is tested once, by the first component it ever had.
      cache.types.clear();
      if (cache.is_t.size() < lists_.size()) cache.is_t.resize(lists_.size(), 0);
      for (uint32_t i = 0; i < lists_.size(); ++i) {
        if (!types_[i].first) continue;
        int8_t& known = cache.is_t[i];
        if (known == 0) known = dynamic_cast<const T*>(types_[i].first) ? 1 : 2;
        if (known == 1) cache.types.push_back(i);
      }
      cache.seen = seen_types_;
    }
    return cache.types;
  }
  template <class T>
  ComponentView<T> view() const {
    return ComponentView<T>(lists_, types_of<T>());
  }
  template <class T>
  void watch(ComponentWatcher* w) {
    watched_.push_back({[](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, w});
    forget_watchers();  // recomputed per type as components arrive
    for (auto& list : lists_)
      for (Component* c : list)
        if (!c->destroyed() && dynamic_cast<const T*>(c)) w->component_awake(*c);
  }
  void unwatch(ComponentWatcher* w);
  // Each watcher is told once, however many types it watches (see ComponentWatcher).
  void begin_destructions() { tell_watchers(true); }
  void end_destructions() { tell_watchers(false); }

 private:
  struct Cache {
    uint64_t seen = ~uint64_t(0);
    std::vector<uint32_t> types;
    std::vector<int8_t> is_t;  // by type: 0 not tested yet, 1 is T or derives from it, 2 not
  };
  struct Watch {
    bool (*matches)(const Component*);
    ComponentWatcher* watcher;
  };
  // What is kept of each type that has had a component, beside its list: looked at for every component that
  // arrives (a road recycling brings in nearly a thousand), so it is one record.
  struct TypeEntry {
    const Component* first = nullptr;  // the first component a type ever had: its type test
    bool dirty = false;
    bool watchers_known = false;
    std::vector<ComponentWatcher*> watchers;  // when known
  };
  const std::vector<ComponentWatcher*>& watchers_of(const Component& c) const {
    const TypeEntry& e = types_[c.type_index()];
    return e.watchers_known ? e.watchers : find_watchers(c);
  }
  const std::vector<ComponentWatcher*>& find_watchers(const Component& c) const;
  void forget_watchers();
  void grow(uint32_t type);
  void tell_watchers(bool begin);

  std::vector<std::vector<Component*>> lists_;  // by the type's registration index
  mutable std::vector<TypeEntry> types_;        // the same
  bool any_dirty_ = false;
  uint64_t seen_types_ = 0;  // how many types have had a component; views recompute when it grows
  mutable std::unordered_map<std::type_index, Cache> cache_;
  std::vector<Watch> watched_;
};

// Live components of T and its subclasses; see ComponentLists.
template <class T>
class ComponentView {
 public:
  ComponentView(const std::vector<std::vector<Component*>>& lists, const std::vector<uint32_t>& types)
      : lists_(lists), types_(types) {}

  class iterator {
   public:
    iterator(const ComponentView* v, size_t t, size_t i) : v_(v), t_(t), i_(i) { settle(); }
    T* operator*() const { return static_cast<T*>(v_->lists_[v_->types_[t_]][i_]); }
    iterator& operator++() {
      ++i_;
      settle();
      return *this;
    }
    bool operator==(const iterator& o) const { return t_ == o.t_ && i_ == o.i_; }

   private:
    void settle() {
      while (t_ < v_->types_.size()) {
        const auto& list = v_->lists_[v_->types_[t_]];
        while (i_ < list.size() && list[i_]->destroyed()) ++i_;
        if (i_ < list.size()) return;
        ++t_;
        i_ = 0;
      }
    }
    const ComponentView* v_;
    size_t t_, i_;
  };
  iterator begin() const { return iterator(this, 0, 0); }
  iterator end() const { return iterator(this, types_.size(), 0); }
  bool empty() const { return begin() == end(); }
  size_t size() const {
    size_t n = 0;
    for (auto it = begin(); it != end(); ++it) ++n;
    return n;
  }
  T* first() const { return empty() ? nullptr : *begin(); }

 private:
  const std::vector<std::vector<Component*>>& lists_;
  const std::vector<uint32_t>& types_;
};

}  // namespace qe
