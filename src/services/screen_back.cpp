#include "services/screen_back.h"

#include "platform/scene/world.h"

namespace quillane {

void ScreenBack::GoHome() {
  world().load_scene(0);
}

}  // namespace quillane
