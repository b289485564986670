/*
 * Registers types by handing the registry on to register_game_types.
 */
#include "app/app.h"
#include "game/register.h"

namespace quillane {

void register_all_types(qe::Registry& r) {
  register_game_types(r);
}

}  // namespace quillane
