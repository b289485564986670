#include "economy/profile.h"
#include "game/register.h"

namespace quillane {

void register_economy_types(qe::Registry& r) {
  r.add<Profile>("Profile");
}

}  // namespace quillane
