#include "platform/render/light.h"

#include "platform/scene/registry.h"

#include "platform/render/live_list.h"

namespace qe {

namespace {
LiveList<Light>& lights() {
  static LiveList<Light> list;
  return list;
}
uint64_t g_wake_counter = 0;
}  // namespace

Light::Light(const Light& o)
    : Component(o), color(o.color), intensity(o.intensity), ambient_color(o.ambient_color) {}

Light::~Light() {
  lights().remove(live_index_);
}

void Light::awake() {
  wake_order_ = ++g_wake_counter;
  lights().add(this, live_index_);
}

Light* Light::main() {
  Light* best = nullptr;
  for (Light* l : lights().items())
    if (!l->destroyed() && l->active_and_enabled() && (!best || l->wake_order_ < best->wake_order_)) best = l;
  return best;
}

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("ambient_color", &Light::ambient_color);
}

}  // namespace qe
