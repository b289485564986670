/*
 * Hands a component's scheduled calls and routines to its world, passing the component itself as
 * their owner. A routine started by name is first looked up in the component's type, then built
 * for this instance.
 */
#include "platform/scene/component.h"

#include "platform/scene/world.h"

namespace qe {

const std::string& Collision::tag() const {
  // A reference is returned, so a contact without an object needs a string that outlives the call.
  static const std::string empty;
  return game_object ? game_object->tag() : empty;
}

void Component::invoke(std::string_view op, float seconds) {
  world().schedule_invoke(this, op, seconds);
}
void Component::cancel_invoke(std::string_view op) {
  world().cancel_invoke(this, op);
}

void Component::start_routine(std::string_view name) {
  auto it = type_->routines.find(name);
  assert(it != type_->routines.end() && "start_routine: no routine of that name is registered");
  // Where NDEBUG removes the assert, this test keeps end() from being dereferenced.
  if (it == type_->routines.end()) {
    world().log().write("no routine named " + std::string(name) + " on " + type_->name);
    return;
  }
  world().start_routine(this, it->second(*this));
}

void Component::start_routine(Routine r) {
  world().start_routine(this, std::move(r));
}
void Component::stop_all_routines() {
  world().stop_routines(this);
}

}  // namespace qe
