/*
 * Tracks what each source plays in a fixed table of voices and tells the device to match it. A
 * play request checks the clip, picks a voice, fills it in and starts the device on the same
 * index. after_frame then advances positions by frame time, passes on changed fields and frees
 * voices that ended or lost their source. The device is never asked how far it has got, so the end
 * of a sound is decided here. Events gather as requests are carried out, and dump hands them out
 * once.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_log.h"

namespace qe {

namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

// Non-finite input is caught first because std::clamp would let NaN through; it becomes silence,
// while 1.5 becomes 1.
float unit(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
// The result stays above zero, so a playing voice keeps advancing; NaN or infinity gives normal
// speed.
float pitch_of(float p) {
  return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f;
}
uint64_t frame_now() {
  return World::exists() ? world().clock().frame_count() : 0;
}
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : make_null_audio_device()) {
  events_.reserve(kMaxEvents);
  warned_clips_.reserve(8);
}

AudioSystem::~AudioSystem() {
  // Runs while device_ is still alive, since members are destroyed after this body.
  for (int i = 0; i < AudioDevice::kVoiceCount; ++i)
    if (voices_[i].active) device_->stop(i);
}

void AudioSystem::set_paused(bool p) {
  // A repeated request stops here and does not reach the device.
  if (p == paused_) return;
  paused_ = p;
  device_->set_paused(p);
}

void AudioSystem::set_master_volume(float v) {
  master_ = unit(v);
  device_->set_master_gain(master_);
}

void AudioSystem::preload(const std::shared_ptr<AudioClip>& clip) {
  if (clip && clip->playable()) device_->prepare(clip);
}

int AudioSystem::voices_in_use() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

// ---- voices ----

int AudioSystem::own_voice(const AudioSource& s) const {
  // At most one voice can match, because play() reuses the source's own voice instead of claiming
  // a second.
  const Ref<AudioSource> me(&s);
  for (int i = 0; i < AudioDevice::kVoiceCount; ++i)
    if (voices_[i].active && !voices_[i].one_shot && voices_[i].owner == me) return i;
  return -1;
}

int AudioSystem::claim_voice(const AudioSource& s, const AudioClip& c) {
  int oldest = -1;
  for (int i = 0; i < AudioDevice::kVoiceCount; ++i) {
    const Voice& v = voices_[i];
    if (!v.active) return i;
    // The smallest serial is the earliest start: between one-shots numbered 5 and 9, 5 gives way.
    // Voices holding own clips are passed over.
    if (v.one_shot && (oldest < 0 || v.serial < voices_[oldest].serial)) oldest = i;
  }
  if (oldest >= 0) {
    end_voice(oldest);
    return oldest;
  }
  audio_log("audio: every voice is taken by a playing clip; '" + c.name + "' on " + s.game_object().path() +
            " is not played");
  return -1;
}

VoiceParams AudioSystem::params_for(const Voice& v, const AudioSource& s) const {
  // A source at volume 0.5 with a one-shot scale of 0.5 gives a gain of 0.25. A one-shot ignores
  // the source's loop flag, or it would hold its voice indefinitely.
  return {unit(s.volume) * v.own_gain, pitch_of(s.pitch), v.one_shot ? false : s.loop};
}

void AudioSystem::start_voice(int i, AudioSource& s, std::shared_ptr<AudioClip> c, bool one_shot, float gain,
                              double offset) {
  Voice& v = voices_[i];
  v.owner = Ref<AudioSource>(&s);
  // Callers have passed check_clip, so the rate is not zero; 44100 samples at 22050 give 2
  // seconds.
  v.length = double(c->samples.size()) / c->sample_rate;
  v.position = v.length > 0 ? std::clamp(offset, 0.0, v.length) : 0.0;
  v.own_gain = gain;
  v.one_shot = one_shot;
  v.serial = next_serial_++;
  v.start_frame = frame_now();
  v.active = true;
  // params_for reads own_gain and one_shot, so both must be set before this.
  v.sent = params_for(v, s);
  v.clip = std::move(c);
  device_->start(i, v.clip, v.sent, v.position);
}

void AudioSystem::end_voice(int i) {
  Voice& v = voices_[i];
  if (!v.active) return;
  device_->stop(i);
  v.active = false;
  v.owner = {};
  // Drops the voice's share of the clip; anyone who needs its name must read it before the voice
  // ends.
  v.clip.reset();
}

bool AudioSystem::check_clip(const AudioSource& s, const AudioClip* c) {
  if (c && c->playable()) return true;
  // Each clip address is reported once, and null counts as one entry, so a source that keeps
  // asking does not flood the log.
  if (std::find(warned_clips_.begin(), warned_clips_.end(), c) == warned_clips_.end()) {
    warned_clips_.push_back(c);
    audio_log(c ? "audio: the clip '" + c->name + "' has no samples to play (" + s.game_object().path() + ")"
                : "audio: " + s.game_object().path() + " was asked to play with no clip");
  }
  return false;
}

void AudioSystem::record(const AudioSource& s, const AudioClip& c, const char* kind) {
  if (events_.size() >= kMaxEvents) {
    // The oldest event goes first, which keeps the rest in order.
    events_.erase(events_.begin());
    ++events_dropped_;
  }
  events_.push_back({s.game_object().path(), c.name, kind});
}

// ---- what sources ask ----

void AudioSystem::play(AudioSource& s, double offset) {
  if (!check_clip(s, s.clip.get())) return;
  // Restarting in the voice already held means a replay works even when every voice is taken.
  int i = own_voice(s);
  if (i < 0) i = claim_voice(s, *s.clip);
  if (i < 0) return;
  start_voice(i, s, s.clip, false, 1.0f, offset);
  record(s, *s.clip, "play");
}

void AudioSystem::play_one_shot(AudioSource& s, std::shared_ptr<AudioClip> c, float volume_scale) {
  if (!check_clip(s, c.get())) return;
  const int i = claim_voice(s, *c);
  if (i < 0) return;
  // Must come before start_voice, which is given c by move and leaves it empty here.
  record(s, *c, "one_shot");
  start_voice(i, s, std::move(c), true, unit(volume_scale), 0.0);
}

void AudioSystem::stop(AudioSource& s) {
  const Ref<AudioSource> me(&s);
  int named = -1;  // the voice the event names: the source's own clip, else one of its one-shots
  // An own clip replaces a one-shot found earlier, and once it is named no later one-shot
  // displaces it.
  for (int i = 0; i < AudioDevice::kVoiceCount; ++i)
    if (voices_[i].active && voices_[i].owner == me && (named < 0 || !voices_[i].one_shot)) named = i;
  if (named < 0) return;
  // One event covers all the source's voices, and it is recorded before end_voice clears the clip
  // it names.
  record(s, *voices_[named].clip, "stop");
  for (int i = 0; i < AudioDevice::kVoiceCount; ++i)
    if (voices_[i].active && voices_[i].owner == me) end_voice(i);
}

bool AudioSystem::is_playing(const AudioSource& s) const {
  return own_voice(s) >= 0;
}

float AudioSystem::time_of(const AudioSource& s) const {
  const int i = own_voice(s);
  return i < 0 ? 0.0f : float(voices_[i].position);
}

void AudioSystem::apply_params(AudioSource& s) {
  const Ref<AudioSource> me(&s);
  for (int i = 0; i < AudioDevice::kVoiceCount; ++i) {
    Voice& v = voices_[i];
    if (!v.active || !(v.owner == me)) continue;
    const VoiceParams p = params_for(v, s);
    if (p == v.sent) continue;
    // Remembering what was sent keeps after_frame from sending the same values again.
    v.sent = p;
    device_->set_params(i, p);
  }
}

// ---- the frame ----

void AudioSystem::after_frame() {
  const double dt = World::exists() ? world().clock().unscaled_delta() : 0.0;
  const uint64_t frame = frame_now();
  for (int i = 0; i < AudioDevice::kVoiceCount; ++i) {
    Voice& v = voices_[i];
    if (!v.active) continue;
    AudioSource* s = v.owner.get();
    // A source freed without its destruction step (it never started) falls silent all the same.
    if (!s || s->destroyed()) {
      end_voice(i);
      continue;
    }
    // Comes before the pause test, so field changes reach the device even while the mixer is held.
    const VoiceParams p = params_for(v, *s);
    if (!(p == v.sent)) {
      v.sent = p;
      device_->set_params(i, p);
    }
    if (paused_ || v.start_frame == frame) continue;
    // Position is in clip seconds: half a second of frame time at pitch 2 moves it by 1.
    v.position += dt * p.pitch;
    if (v.position < v.length) continue;
    // The loop flag is read afresh, so clearing it lets the current pass finish. A 2-second loop
    // that reaches 2.5 wraps to 0.5, and fmod also copes with a frame longer than the clip.
    if (p.loop)
      v.position = std::fmod(v.position, v.length);
    else
      end_voice(i);
  }
}

void AudioSystem::dump(Json& state) {
  Json sources = Json::array();
  if (World::exists())
    for (AudioSource* s : world().components<AudioSource>()) {
      if (s->destroyed()) continue;
      const Ref<AudioSource> me(s);
      Json one_shots = Json::array();
      for (const Voice& v : voices_)
        if (v.active && v.one_shot && v.owner == me) one_shots.push_back(v.clip->name);
      // Volume is the raw field, so 1.5 shows as 1.5 although it plays as 1.
      sources.push_back({{"path", s->game_object().path()},
                         {"clip", s->clip ? Json(s->clip->name) : Json()},
                         {"playing", is_playing(*s)},
                         {"loop", s->loop},
                         {"volume", s->volume},
                         {"time", time_of(*s)},
                         {"one_shots", std::move(one_shots)}});
    }
  state["audio"] = std::move(sources);
  Json events = Json::array();
  for (const AudioEvent& e : events_)
    events.push_back({{"source", e.source}, {"clip", e.clip}, {"kind", e.kind}});
  state["audio_events"] = std::move(events);
  state["audio_mixer"] = {{"device", device_->name()},
                          {"paused", paused_},
                          {"master_volume", master_},
                          {"voices", voices_in_use()},
                          {"events_dropped", events_dropped_}};
  // Dumping therefore changes state: a second dump straight after shows no events and a zero drop
  // count.
  events_.clear();
  events_dropped_ = 0;
}

std::unique_ptr<AudioSystem> make_audio_system(bool use_device, std::string_view device_name) {
  // Returns before OpenAL is touched, so such runs need no sound hardware.
  if (!use_device) return std::make_unique<AudioSystem>(make_null_audio_device());
  std::string why;
  std::unique_ptr<AudioDevice> device = open_openal_device(device_name, why);
  if (!device) {
    audio_log("audio: no sound device could be opened (" + why + "); the game plays silently");
    device = make_null_audio_device();
  }
  return std::make_unique<AudioSystem>(std::move(device));
}

}  // namespace qe
