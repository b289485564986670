#pragma once
// The component registry. Each component type describes itself once, beside its class, in a static
// `describe` function: its scene-settable fields, its named operations (buttons, scheduled calls and the
// scenario runner call them by name), its timed routines and any static state it exposes to the state dump.
// Scene loading, copying, button bindings, scheduled calls by name and the state dump all use that entry.
//
//   // move_ment.h
//   class MoveMent : public qe::Component {
//    public:
//     static void describe(qe::TypeBuilder<MoveMent>& t);
//     ...
//   // move_ment.cpp
//   void MoveMent::describe(qe::TypeBuilder<MoveMent>& t) {
//     t.field("speed", &MoveMent::speed);
//     t.field("trail", &MoveMent::trail);                 // a reference: required unless .optional()
//     t.op("ShowAds", &MoveMent::ShowAds);
//     t.routine("reverseJump", &MoveMent::reverseJump);
//     t.statics([] { return qe::Json{{"Instance", MoveMent::Instance.alive()}}; },  // dump
//               [] { MoveMent::Instance = {}; });                                   // reset at app start
//   }
//   // run/register_run.cpp: one line per type of the folder
//   r.add<MoveMent>("MoveMent");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene_data.h"
#include "platform/time/routine.h"

namespace qe {

enum Phase : uint32_t {
  kPhaseUpdate = 1,
  kPhaseLateUpdate = 2,
  kPhaseFixedUpdate = 4,
  kPhaseFocus = 8,
  kPhaseAwake = 16,
  kPhaseStart = 32,
  kPhaseDestroy = 64,
};

struct FieldInfo {
  std::string name;
  bool reference = false;
  bool required = false;
  // The values a scene may give a number (or each number of an array): counts that size what the game
  // makes are bounded, so a file cannot ask for millions of objects.
  double min = -1e300, max = 1e300;
  bool ranged() const { return min > -1e300 || max < 1e300; }
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<bool(const Component&)> is_set;
  std::function<void(Component&, const RemapFn&)> remap;
};

struct TypeInfo {
  std::string name;
  uint32_t index = 0;  // order of registration
  uint32_t phases = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  // The part of its creation step that a component of a copy made ahead, outside the scene, can do when the
  // copy is made (its `prepare_ahead()`, for the engine's own types): the creation step itself is then
  // cheap, and must still give what it gives a fresh copy.
  void (*prepare)(Component&) = nullptr;
  size_t size = 0;  // of a component of the type, in bytes
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> ops;
  std::map<std::string, std::function<Routine(Component&)>, std::less<>> routines;
  std::function<Json()> dump_statics;
  std::function<void()> reset_statics;

  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}

  class FieldHandle {
   public:
    explicit FieldHandle(FieldInfo& f) : f_(f) {}
    FieldHandle& optional() {
      f_.required = false;
      return *this;
    }
    FieldHandle& range(double lo, double hi) {
      f_.min = lo;
      f_.max = hi;
      return *this;
    }

   private:
    FieldInfo& f_;
  };

  template <class F>
  FieldHandle field(const std::string& name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.reference = FieldCodec<F>::kReference;
    f.required = f.reference;
    f.read = [member, name](Component& c, const Json& j, LoadContext& ctx) {
      FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx);
    };
    f.write = [member](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*member); };
    f.is_set = [member](const Component& c) {
      return FieldCodec<F>::is_set(static_cast<const T&>(c).*member);
    };
    f.remap = [member](Component& c, const RemapFn& fn) {
      FieldCodec<F>::remap(static_cast<T&>(c).*member, fn);
    };
    t_.fields.push_back(std::move(f));
    return FieldHandle(t_.fields.back());
  }
  void op(const std::string& name, void (T::*fn)()) {
    t_.ops[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
  }
  void op(const std::string& name, std::function<void(T&)> fn) {
    t_.ops[name] = [fn](Component& c) { fn(static_cast<T&>(c)); };
  }
  void routine(const std::string& name, Routine (T::*fn)()) {
    t_.routines[name] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
  }
  void statics(std::function<Json()> dump, std::function<void()> reset = {}) {
    t_.dump_statics = std::move(dump);
    t_.reset_statics = std::move(reset);
  }

 private:
  TypeInfo& t_;
};

class Registry {
 public:
  template <class T>
  void add(const std::string& name, const std::function<void(TypeBuilder<T>&)>& describe = {}) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(std::is_copy_constructible_v<T>, "components are copied when a live object is spawned");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = [] { return std::make_unique<T>(); };
    info->clone = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
    info->size = sizeof(T);
    if constexpr (requires(T & t) { t.prepare_ahead(); })
      info->prepare = [](Component& c) { static_cast<T&>(c).prepare_ahead(); };
    // Which moments the type overrides: the world calls only those.
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) info->phases |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>)
      info->phases |= kPhaseLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>)
      info->phases |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::on_application_focus), void (Component::*)(bool)>)
      info->phases |= kPhaseFocus;
    if constexpr (!std::is_same_v<decltype(&T::awake), void (Component::*)()>) info->phases |= kPhaseAwake;
    if constexpr (!std::is_same_v<decltype(&T::start), void (Component::*)()>) info->phases |= kPhaseStart;
    if constexpr (!std::is_same_v<decltype(&T::on_destroy), void (Component::*)()>)
      info->phases |= kPhaseDestroy;
    info->index = uint32_t(by_name_.size());
    TypeBuilder<T> b(*info);
    if constexpr (requires { T::describe(b); }) T::describe(b);
    if (describe) describe(b);
    by_type_[std::type_index(typeid(T))] = info.get();
    by_name_[name] = std::move(info);
  }
  const TypeInfo* find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
  }
  template <class T>
  const TypeInfo* of() const {
    auto it = by_type_.find(std::type_index(typeid(T)));
    return it == by_type_.end() ? nullptr : it->second;
  }
  const TypeInfo* of(const std::type_info& ti) const {
    auto it = by_type_.find(std::type_index(ti));
    return it == by_type_.end() ? nullptr : it->second;
  }
  // Calls every type's static-state reset: a fresh app start for tests.
  void reset_statics() const;
  // {"TypeName": {...static state...}} for every type that exposes some.
  Json dump_statics() const;
  std::vector<const TypeInfo*> all() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name_;
  std::unordered_map<std::type_index, const TypeInfo*> by_type_;
};

}  // namespace qe
