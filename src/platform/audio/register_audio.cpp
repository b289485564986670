#include "platform/audio/audio.h"

namespace qe {

void register_audio_types(Registry& registry) {
  registry.add<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip).optional();
    t.field("volume", &AudioSource::volume);
    t.field("loop", &AudioSource::loop);
    t.field("play_on_awake", &AudioSource::play_on_awake);
    t.field("pitch", &AudioSource::pitch);
    t.op("play", &AudioSource::play);
    t.op("stop", &AudioSource::stop);
  });
}

}  // namespace qe
