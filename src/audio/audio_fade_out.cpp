/*
 * Moves a source's volume linearly from its value at the routine's first step to the target,
 * advancing once per frame.
 */
#include "audio/audio_fade_out.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/world.h"

namespace quillane {

qe::Routine AudioFadeOut::StartFade(qe::Ref<qe::AudioSource> audioSource, float duration,
                                    float targetVolume) {
  float elapsed = 0;
  const float start = audioSource ? audioSource->volume : 0.0f;
  for (;;) {
    // Checked on every resume, since the source may vanish between frames; a zero duration also
    // ends here, before the division.
    if (!(elapsed < duration) || !audioSource) co_return;
    elapsed += qe::time().delta();
    const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
    audioSource->set_volume(start + (targetVolume - start) * k);
    co_await qe::next_frame();
  }
}

qe::Routine AudioFadeOut::StartFade(qe::Ref<qe::AudioSource>, float, std::any, float, std::any) {
  throw std::logic_error("AudioFadeOut.StartFade with five arguments is not implemented");
}

}  // namespace quillane
