#pragma once
// Handles to scene objects and components. A handle carries the slot and the generation of what it names:
// once that object or component is destroyed, the handle reads as gone (null), never as freed memory.
#include <cassert>
#include <cstdint>
#include <functional>

namespace qe {

class GameObject;
class Component;

struct SlotId {
  uint32_t index = UINT32_MAX;
  uint32_t gen = 0;
  bool operator==(const SlotId&) const = default;
  bool null() const { return index == UINT32_MAX; }
};

namespace detail {
GameObject* resolve_object(SlotId id);
Component* resolve_component(SlotId id);
SlotId object_slot(const GameObject* o);
SlotId component_slot(const Component* c);
}  // namespace detail

// A handle to a scene object.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(const GameObject* o) : id_(o ? detail::object_slot(o) : SlotId{}) {}
  GameObject* get() const { return id_.null() ? nullptr : detail::resolve_object(id_); }
  GameObject* operator->() const {
    GameObject* o = get();
    assert(o && "use of a destroyed or unset scene object");
    return o;
  }
  GameObject& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  bool is_set() const { return !id_.null(); }  // set at some point, alive or not
  SlotId id() const { return id_; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

 private:
  SlotId id_;
};

// A handle to a component of type T (or a subclass).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* c) : id_(c ? detail::component_slot(c) : SlotId{}) {}
  T* get() const { return id_.null() ? nullptr : static_cast<T*>(detail::resolve_component(id_)); }
  T* operator->() const {
    T* c = get();
    assert(c && "use of a destroyed or unset component");
    return c;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  bool is_set() const { return !id_.null(); }
  SlotId id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }

 private:
  SlotId id_;
};

}  // namespace qe
