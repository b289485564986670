#pragma once
// The mixer: every voice that plays (sources' own clips and one-shots), a global pause and a master volume.
// The logical state lives here whatever the device, and advances with the engine's unscaled frame time after
// each frame's deferred destruction, so a test with the null device checks exactly what would be heard. A
// voice counts its time from the frame after the one it started in.
//
// There are AudioDevice::kVoiceCount voices. When all are taken, a new sound takes the oldest one-shot's
// voice; if every voice holds a source's own clip the new sound is dropped with a log line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/world.h"

namespace qe {

// A play, a one-shot or a stop, kept for the state dump.
struct AudioEvent {
  std::string source;  // object path
  std::string clip;
  const char* kind;  // "play", "one_shot" or "stop"
};

class AudioSystem : public Subsystem {
 public:
  // Events kept between two dumps; older ones are dropped (and counted) so a game that never dumps stays
  // small.
  static constexpr size_t kMaxEvents = 256;

  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem() override;

  // Holds every voice where it is; sounds started while paused wait for the resume.
  void set_paused(bool paused);
  bool paused() const { return paused_; }
  void set_master_volume(float v);
  float master_volume() const { return master_; }

  bool audible() const { return device_->audible(); }
  const char* device_name() const { return device_->name(); }
  // Makes the device's buffer for `clip` now rather than at its first play (long music uploads once, early).
  void preload(const std::shared_ptr<AudioClip>& clip);
  int voices_in_use() const;

  // Since the last dump.
  const std::vector<AudioEvent>& events() const { return events_; }

  void after_frame() override;
  void on_hold(bool held) override { set_paused(held); }
  // Adds "audio" (each source: path, clip, playing, loop, volume, time, one_shots), "audio_events" (then
  // forgets them) and "audio_mixer" (device, paused, master_volume, voices, events_dropped).
  void dump(Json& state) override;

 private:
  friend class AudioSource;
  struct Voice {
    Ref<AudioSource> owner;
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // seconds into the clip
    double length = 0;
    float own_gain = 1;  // a one-shot's volume scale
    VoiceParams sent;    // what the device was last told
    uint64_t serial = 0;
    uint64_t start_frame = 0;
    bool active = false;
    bool one_shot = false;
  };

  void play(AudioSource& s, double offset);
  void stop(AudioSource& s);
  void play_one_shot(AudioSource& s, std::shared_ptr<AudioClip> c, float volume_scale);
  bool is_playing(const AudioSource& s) const;
  float time_of(const AudioSource& s) const;
  void apply_params(AudioSource& s);

  int own_voice(const AudioSource& s) const;
  int claim_voice(const AudioSource& s, const AudioClip& c);
  void start_voice(int i, AudioSource& s, std::shared_ptr<AudioClip> c, bool one_shot, float gain,
                   double offset);
  void end_voice(int i);
  VoiceParams params_for(const Voice& v, const AudioSource& s) const;
  bool check_clip(const AudioSource& s, const AudioClip* c);
  void record(const AudioSource& s, const AudioClip& c, const char* kind);

  std::unique_ptr<AudioDevice> device_;
  Voice voices_[AudioDevice::kVoiceCount];
  uint64_t next_serial_ = 1;
  bool paused_ = false;
  float master_ = 1;
  std::vector<AudioEvent> events_;
  size_t events_dropped_ = 0;
  std::vector<const AudioClip*> warned_clips_;
};

// The app's audio: OpenAL when `use_device` (the named device, else the default one), the null device
// otherwise. When no device can be opened it falls back to the null device with one log line: sound is off,
// nothing else changes.
std::unique_ptr<AudioSystem> make_audio_system(bool use_device, std::string_view device_name = {});

}  // namespace qe
