/*
 * Turns a scene object's sound fields into requests to the world's AudioSystem, which holds the
 * playing state. Requests to play or stop go through system(), which caches the mixer and reports
 * a world without one. Queries, volume changes and destruction use the cached pointer or a fresh
 * lookup, and do nothing when there is no mixer.
 */
#include "platform/audio/audio_source.h"

#include "platform/scene/registry.h"

#include "platform/audio/audio_log.h"
#include "platform/audio/audio_system.h"

namespace qe {

namespace {
// The world last told that it has no mixer: one line per world, not one per sound.
const World* g_warned_world = nullptr;
}  // namespace

// system_ is left null, so the copy finds the mixer itself on first use.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      play_on_awake(other.play_on_awake),
      pitch(other.pitch) {}

AudioSystem* AudioSource::system() const {
  // A failed lookup is not cached, so a mixer added to the world later is still found.
  if (!system_) {
    system_ = world().subsystem<AudioSystem>();
    if (!system_ && g_warned_world != &world()) {
      g_warned_world = &world();
      audio_log("audio: the world has no AudioSystem, so no sound plays (" + game_object().path() + ")");
    }
  }
  return system_;
}

void AudioSource::play() {
  play_from(0);
}

void AudioSource::play_from(float seconds) {
  if (destroyed()) return;
  if (AudioSystem* s = system()) s->play(*this, seconds);
}

void AudioSource::stop() {
  if (AudioSystem* s = system()) s->stop(*this);
}

void AudioSource::play_one_shot(std::shared_ptr<AudioClip> c, float volume_scale) {
  if (destroyed()) return;
  if (AudioSystem* s = system()) s->play_one_shot(*this, std::move(c), volume_scale);
}

bool AudioSource::is_playing() const {
  // Looks the mixer up without system(), so that merely asking never logs the missing-mixer line.
  AudioSystem* s = system_ ? system_ : world().subsystem<AudioSystem>();
  return s && s->is_playing(*this);
}

float AudioSource::time() const {
  AudioSystem* s = system_ ? system_ : world().subsystem<AudioSystem>();
  return s ? s->time_of(*this) : 0.0f;
}

void AudioSource::set_volume(float v) {
  volume = v;
  AudioSystem* s = system_ ? system_ : world().subsystem<AudioSystem>();
  if (s) s->apply_params(*this);
}

void AudioSource::start() {
  // Without the clip test, a source with no clip would draw the mixer's no-clip message.
  if (play_on_awake && clip) play();
}

void AudioSource::on_destroy() {
  AudioSystem* s = system_ ? system_ : world().subsystem<AudioSystem>();
  if (s) s->stop(*this);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip).optional();
  t.field("volume", &AudioSource::volume);
  t.field("loop", &AudioSource::loop);
  t.field("play_on_awake", &AudioSource::play_on_awake);
  t.field("pitch", &AudioSource::pitch);
  t.op("play", &AudioSource::play);
  t.op("stop", &AudioSource::stop);
}

}  // namespace qe
