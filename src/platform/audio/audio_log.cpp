/*
 * Looks for the world on each call, so messages move to its log once it exists.
 */
#include "platform/audio/audio_log.h"

#include <cstdio>

#include "platform/scene/world.h"

namespace qe {

void audio_log(std::string_view line) {
  if (World::exists()) {
    world().log().write(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

}  // namespace qe
