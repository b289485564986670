#pragma once
// What the mixer asks of a sound output. The mixer (AudioSystem) keeps the logical state of every voice: what
// plays, from where, how loud. A device only makes that heard, so the null device can do nothing at all and
// the game still behaves the same. Voices are numbered 0..kVoiceCount-1 by the mixer: a device keeps one
// output channel per voice, made once when it opens.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace qe {

struct VoiceParams {
  float gain = 1;   // the source's volume times the one-shot's own volume, 0..1
  float pitch = 1;  // playback speed, > 0
  bool loop = false;
  bool operator==(const VoiceParams&) const = default;
};

class AudioDevice {
 public:
  static constexpr int kVoiceCount = 32;

  virtual ~AudioDevice() = default;
  virtual const char* name() const = 0;
  virtual bool audible() const = 0;  // false for the null device
  // Makes the clip's buffer if it has none yet; every voice that plays the clip shares it.
  virtual void prepare(const std::shared_ptr<const AudioClip>& clip) = 0;
  // (Re)starts `voice` on `clip` at `offset` seconds; while the device is paused the voice waits, ready.
  virtual void start(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p,
                     double offset) = 0;
  virtual void stop(int voice) = 0;
  virtual void set_params(int voice, const VoiceParams& p) = 0;
  virtual void set_paused(bool paused) = 0;
  virtual void set_master_gain(float gain) = 0;
};

std::unique_ptr<AudioDevice> make_null_audio_device();
// Opens the named OpenAL device (the system's default when empty). Null when none can be opened; `why` then
// says what failed.
std::unique_ptr<AudioDevice> open_openal_device(std::string_view device_name, std::string& why);

}  // namespace qe
