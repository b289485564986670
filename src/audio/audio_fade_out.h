#pragma once
// Fades an audio source's volume to a target over a time, one step per frame.
#include <any>

#include "platform/audio/audio_source.h"
#include "platform/time/routine.h"

namespace quillane {

struct AudioFadeOut {
  // A routine for a component to run (component.start_routine(...)). The volume lands on the target in the
  // step in which the elapsed time first reaches `duration`; the routine ends on the step after.
  static qe::Routine StartFade(qe::Ref<qe::AudioSource> audioSource, float duration, float targetVolume);
  // The five-argument form was never written: it fails at once and fades nothing.
  static qe::Routine StartFade(qe::Ref<qe::AudioSource> audioSource, float a, std::any duration, float b,
                               std::any targetVolume);
};

}  // namespace quillane
