/*
 * Registers the group's alpha as a scene field.
 */
#include "platform/ui/canvas_group.h"

#include "platform/scene/registry.h"

namespace qe {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha);
}

}  // namespace qe
