/*
 * Runs over the registered types in name order to reset, dump or list them, and defines small
 * accessors for templates, object paths and the current world's assets.
 */
#include "platform/scene/registry.h"

#include "platform/scene/world.h"

namespace qe {

void Registry::reset_statics() const {
  for (auto& [name, t] : by_name_)
    if (t->reset_statics) t->reset_statics();
}

Json Registry::dump_statics() const {
  Json out = Json::object();
  for (auto& [name, t] : by_name_)
    if (t->dump_statics) out[name] = t->dump_statics();
  return out;
}

std::vector<const TypeInfo*> Registry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, t] : by_name_) out.push_back(t.get());
  return out;
}

// The static string gives the returned reference something that outlives the call when desc is
// null.
const std::string& Template::name() const {
  static const std::string empty;
  return desc ? desc->name : empty;
}

std::string object_path_of(const GameObject* o) {
  return o ? o->path() : std::string();
}

const Assets& current_assets() {
  return World::current().assets();
}

}  // namespace qe
