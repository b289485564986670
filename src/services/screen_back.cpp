/*
 * Loads scene 0 through a named operation, the same scene that Exit_Game returns to.
 */
#include "services/screen_back.h"

#include "platform/scene/registry.h"

#include "platform/scene/world.h"

namespace quillane {

void ScreenBack::GoHome() {
  world().load_scene(0);
}

void ScreenBack::describe(qe::TypeBuilder<ScreenBack>& t) {
  t.op("GoHome", &ScreenBack::GoHome);
}

}  // namespace quillane
