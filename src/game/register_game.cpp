/*
 * Registers all the game's component types by calling each subsystem's function in turn.
 */
#include "game/register.h"

namespace quillane {

void register_game_types(qe::Registry& r) {
  register_run_types(r);
  register_audio_types(r);
  register_economy_types(r);
  register_track_types(r);
  register_theme_types(r);
  register_service_types(r);
}

}  // namespace quillane
