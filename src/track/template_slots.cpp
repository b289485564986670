/*
 * Both spawn overloads check their slot first and pass a template to the world only if it is
 * valid; a failed check goes through report and hands the caller null.
 */
#include "track/template_slots.h"

#include "platform/scene/world.h"

namespace quillane {

qe::GameObject* TemplateSlots::spawn(const std::vector<qe::Template>& list, int index, std::string_view field,
                                     const qe::Vec3& at) {
  // The bounds are tested before the element is read: index 3 of a three-entry list becomes
  // field[3].
  if (index < 0 || size_t(index) >= list.size() || !list[size_t(index)].valid()) {
    report(std::string(field) + "[" + std::to_string(index) + "]");
    return nullptr;
  }
  return qe::world().spawn(list[size_t(index)], at);
}

qe::GameObject* TemplateSlots::spawn(const qe::Template& t, std::string_view field, const qe::Vec3& at) {
  if (!t.valid()) {
    report(std::string(field));
    return nullptr;
  }
  return qe::world().spawn(t, at);
}

void TemplateSlots::report(const std::string& slot) {
  if (!reported_.insert(slot).second) return;
  qe::log(owner_ + ": " + slot + " holds no template: nothing is spawned from it");
}

}  // namespace quillane
