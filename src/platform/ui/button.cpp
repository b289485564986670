/*
 * Turns a click into calls: first the component operations named in the scene, then the functions
 * added by code. Reading a binding checks its target, component type and operation, so a wrong
 * name is reported at load. A binding keeps an object reference and two names rather than a
 * component pointer, and click resolves them anew each time because the target may have been
 * destroyed since.
 */
#include "platform/ui/button.h"

#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace qe {

namespace {

// Returns the first component of exactly this type name that is not destroyed, or null. If an
// object has two of the same type, the earlier one in its list gets the call.
Component* component_of_type(GameObject& o, std::string_view type) {
  for (auto& c : o.components())
    if (!c->destroyed() && c->type().name == type) return c.get();
  return nullptr;
}

// Missing, non-text and empty values are all refused, so the lookups in read get a non-empty name.
// The index serves only the error text.
std::string text_field(const Json& e, const char* name, size_t index, LoadContext& ctx) {
  const std::string where = "on_click[" + std::to_string(index) + "]";
  if (!e.contains(name)) ctx.fail(where + ": \"" + name + "\" is missing");
  const Json& v = e[name];
  if (!v.is_string() || v.get<std::string>().empty())
    ctx.fail(where + ": \"" + name + "\" must be a non-empty text, got " + v.dump());
  return v.get<std::string>();
}

}  // namespace

void FieldCodec<ClickBindings>::read(ClickBindings& out, const Json& j, LoadContext& ctx) {
  out.list.clear();
  // A null value means no bindings, and the list has already been cleared.
  if (j.is_null()) return;
  if (!j.is_array())
    ctx.fail("expected an array of {\"target\", \"component\", \"op\"} bindings, got " + j.dump());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    const std::string where = "on_click[" + std::to_string(i) + "]";
    if (!e.is_object()) ctx.fail(where + ": expected {\"target\", \"component\", \"op\"}, got " + e.dump());
    // Unknown keys are checked before the required ones, so a misspelt "target" is reported by the
    // name that was written rather than as missing.
    for (auto& [key, value] : e.items())
      if (key != "target" && key != "component" && key != "op")
        ctx.fail(where + ": unknown key \"" + key + "\"");
    ClickBinding b;
    const std::string path = text_field(e, "target", i, ctx);
    b.component = text_field(e, "component", i, ctx);
    b.op = text_field(e, "op", i, ctx);
    GameObject* target = ctx.find_object(path);
    if (!target) ctx.fail(where + ": the target '" + path + "' names no object");
    // The type is looked up before the object's components, so a name that is no component type
    // and a type the object lacks give different messages.
    const TypeInfo* type = World::current().registry().find(b.component);
    if (!type) ctx.fail(where + ": '" + b.component + "' is not a component type");
    if (!component_of_type(*target, b.component))
      ctx.fail(where + ": the object '" + path + "' has no " + b.component + " component");
    if (!type->ops.count(b.op)) {
      // Collects the type's operation names, separated by commas, so the message shows the valid
      // choices.
      std::string known;
      for (auto& [name, fn] : type->ops) known += (known.empty() ? "" : ", ") + name;
      ctx.fail(where + ": " + b.component + " has no operation '" + b.op + "'" +
               (known.empty() ? std::string(" (it has none)") : " (it has: " + known + ")"));
    }
    b.target = ObjectRef(target);
    out.list.push_back(std::move(b));
  }
}

Json FieldCodec<ClickBindings>::write(const ClickBindings& b) {
  Json a = Json::array();
  for (auto& e : b.list)
    a.push_back(
        {{"target", FieldCodec<ObjectRef>::write(e.target)}, {"component", e.component}, {"op", e.op}});
  return a;
}

// Only the target changes for a copy; component and op are names and hold for the new object as
// they are.
void FieldCodec<ClickBindings>::remap(ClickBindings& b, const RemapFn& fn) {
  for (auto& e : b.list) FieldCodec<ObjectRef>::remap(e.target, fn);
}

void Button::click() {
  for (const ClickBinding& b : on_click.list) {
    GameObject* target = b.target.get();
    // Checked right before each call, because an earlier binding of the same click may have
    // destroyed this target or component. A lost one is logged and the remaining bindings still
    // run.
    Component* c = target && !target->destroyed() ? component_of_type(*target, b.component) : nullptr;
    if (!c) {
      log("button '" + game_object().path() + "': the " + b.component + " its click calls is gone");
      continue;
    }
    auto op = c->type().ops.find(b.op);
    if (op != c->type().ops.end()) op->second(*c);
  }
  // Listeners added by a listener run from the next click on.
  for (size_t i = 0, n = listeners_.size(); i < n; ++i) {
    auto fn = listeners_[i];  // a copy: a listener may add listeners, moving the vector
    fn();
  }
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  t.field("on_click", &Button::on_click).optional();
  t.field("pressed_tint", &Button::pressed_tint);
  t.field("disabled_tint", &Button::disabled_tint);
  // Makes click an operation itself, so a binding on one button can click another.
  t.op("click", &Button::click);
}

}  // namespace qe
