#pragma once
// The audio layer as the app sees it: clips, sources, the mixer and the registry entry.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/registry.h"

namespace qe {

// Registers AudioSource (fields clip, volume, loop, play_on_awake, pitch; operations play and stop).
void register_audio_types(Registry& registry);

}  // namespace qe
