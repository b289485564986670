/*
 * Searches the current world afresh on each call, so no light pointer is kept here that could
 * outlive its world.
 */
#include "platform/render/light.h"

#include "platform/scene/registry.h"

#include "platform/scene/world.h"

namespace qe {

Light* Light::main() {
  for (Light* l : World::current().components<Light>())
    if (l->active_and_enabled()) return l;
  // Callers must handle null.
  return nullptr;
}

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("ambient_color", &Light::ambient_color);
}

}  // namespace qe
