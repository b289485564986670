#pragma once
// Audio messages go to the world's log (tests and the scenario runner read it), or to stderr when no world
// exists yet (a mixer made before the world).
#include <string_view>

namespace qe {
void audio_log(std::string_view line);
}  // namespace qe
