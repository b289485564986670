/*
 * Adds the AudioSource type to the given registry under its name.
 */
#include "platform/audio/audio.h"

namespace qe {

void register_audio_types(Registry& registry) {
  registry.add<AudioSource>("AudioSource");
}

}  // namespace qe
