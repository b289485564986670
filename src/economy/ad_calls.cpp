/*
 * Searches the live scene for the ad controller by type name and runs one of its registered
 * operations, so callers need no link to its class.
 */
#include "economy/ad_calls.h"

#include <string>
#include <vector>

#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace quillane {
namespace {

qe::Component* find_by_type(const std::vector<qe::GameObject*>& objects, std::string_view type) {
  for (qe::GameObject* o : objects) {
    // Skips the object's children as well.
    if (o->destroyed()) continue;
    for (auto& c : o->components())
      if (!c->destroyed() && c->type().name == type) return c.get();
    if (qe::Component* c = find_by_type(o->children(), type)) return c;
  }
  return nullptr;
}

}  // namespace

bool call_ad_controller(std::string_view op) {
  qe::Component* ads = find_by_type(qe::world().roots(), "Admob");
  if (!ads) return false;
  auto it = ads->type().ops.find(op);
  // A missing operation is logged, while a missing controller returns false silently.
  if (it == ads->type().ops.end()) {
    qe::log("the ad controller has no operation " + std::string(op));
    return false;
  }
  it->second(*ads);
  return true;
}

}  // namespace quillane
