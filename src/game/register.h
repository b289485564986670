#pragma once
// Registration of the game's components, one function per subsystem.
#include "platform/scene/registry.h"

namespace quillane {

void register_run_types(qe::Registry& r);
void register_audio_types(qe::Registry& r);
void register_economy_types(qe::Registry& r);
void register_track_types(qe::Registry& r);
void register_theme_types(qe::Registry& r);
void register_service_types(qe::Registry& r);
// All of the above.
void register_game_types(qe::Registry& r);

}  // namespace quillane
