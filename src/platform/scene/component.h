#pragma once
// Components: the behaviour on scene objects. Override the moments you need; the world calls them in the
// frame order of the engine (see world.h).
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/object.h"
#include "platform/time/routine.h"

namespace qe {

class Collider;
struct TypeInfo;
template <class T>
class TypeBuilder;

// A contact reported by the physics: the other collider, its object and its tag.
struct Collision {
  Collider* collider = nullptr;
  GameObject* game_object = nullptr;
  const std::string& tag() const;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = default;  // copies the fields; the world gives the copy its own slot
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& game_object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }
  const TypeInfo& type() const { return *type_; }
  // The type's registration index (TypeInfo::index), kept here so that the engine's lists need not look it
  // up.
  uint32_t type_index() const { return type_index_; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool e) { enabled_ = e; }
  // Enabled and on an object active in the hierarchy: the per-frame moments run.
  bool active_and_enabled() const { return enabled_ && object_->active_in_hierarchy(); }
  bool destroyed() const { return destroyed_; }
  // Whether its first-frame step ran. A type with no first-frame step and no per-frame step is never
  // started: nothing waits for it.
  bool started() const { return started_; }
  template <class T>
  T* get_component() const {
    return object_->get_component<T>();
  }

  // The moments. Creation runs for every component as its object is created (a scene's objects all exist
  // before any of their creation steps run); the first-frame step runs before the component's first per-frame
  // step.
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void fixed_update() {}
  virtual void on_collision_enter(const Collision&) {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_application_focus(bool) {}
  virtual void on_destroy() {}

  // Scheduled calls: run the registered operation `op` of this component after `seconds` of scaled time. The
  // call belongs to the component: it never runs once the component is gone (it does run while the object is
  // hidden).
  void invoke(std::string_view op, float seconds);
  void cancel_invoke(std::string_view op = {});
  // Timed routines owned by this component, by their registered name or directly.
  void start_routine(std::string_view name);
  void start_routine(Routine r);
  void stop_all_routines();

 private:
  friend class World;
  friend SlotId detail::component_slot(const Component*);
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t type_index_ = 0;
  SlotId slot_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

// A component of exactly T is told by its type alone; only the others need the full cast (to find a T they
// derive from), and none does when nothing can derive from T. The first frame of a stretch of walls asks this
// hundreds of times, and the UI's layout asks each element for a group and a list it seldom has.
template <class T>
T* GameObject::get_component() const {
  for (auto& c : components_) {
    Component* raw = c.get();
    if (typeid(*raw) == typeid(T)) return static_cast<T*>(raw);
    if constexpr (!std::is_final_v<T>)
      if (auto* t = dynamic_cast<T*>(raw)) return t;
  }
  return nullptr;
}

}  // namespace qe
