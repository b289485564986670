#include "game/register.h"
#include "services/screen_back.h"

namespace quillane {

void register_service_types(qe::Registry& r) {
  r.add<ScreenBack>("ScreenBack");
}

}  // namespace quillane
