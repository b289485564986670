#pragma once
// A button: a touch that begins on it and ends inside it clicks it. A click runs the scene's bindings
// (on_click: operations of components, by name) and then the listeners code added, in the order they were
// added. Listeners are never removed. While held the button's own Image is tinted darker (pressed_tint); when
// not interactable it is faded (disabled_tint) and takes no touches. A click plays no sound of its own.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/not_copied.h"

namespace qe {

// One scene binding: the registered operation `op` of the component of type `component` on `target`.
struct ClickBinding {
  ObjectRef target;
  std::string component;
  std::string op;
};

// Scene form: [{"target": "Canvas/Panel", "component": "GameManager", "op": "Restart"}, ...]. Checked when
// the scene loads: the object must exist, carry a component of that type, and the type must have that
// operation.
struct ClickBindings {
  std::vector<ClickBinding> list;
};

template <>
struct FieldCodec<ClickBindings> {
  static constexpr bool kReference = true;  // copies of templates point their targets at the copy
  static void read(ClickBindings& out, const Json& j, LoadContext& ctx);
  static Json write(const ClickBindings& b);
  static bool is_set(const ClickBindings& b) { return !b.list.empty(); }
  static void remap(ClickBindings& b, const RemapFn& fn);
};

class Button final : public Component {
 public:
  static void describe(TypeBuilder<Button>& t);
  bool interactable = true;
  ClickBindings on_click;
  Color pressed_tint{0.78f, 0.78f, 0.78f, 1};
  Color disabled_tint{1, 1, 1, 0.45f};

  void add_listener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  size_t listener_count() const { return listeners_.size(); }
  // Runs the bindings, then the listeners (also when called from code on a button that is not interactable).
  void click();
  // Held down by a finger that is still on it.
  bool pressed() const { return pressed_; }

 private:
  friend class UiSystem;
  // A copy has the original's settings and scene bindings, but neither its code listeners nor its press.
  NotCopied<std::vector<std::function<void()>>> listeners_;
  NotCopied<bool> pressed_;
};

}  // namespace qe
