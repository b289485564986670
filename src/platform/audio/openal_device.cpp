// The OpenAL output: one AL source per mixer voice, made when the device opens, and one AL buffer per clip,
// made at the clip's first play and shared by every voice that plays it.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_log.h"

namespace qe {

namespace {

class OpenAlDevice : public AudioDevice {
 public:
  OpenAlDevice(ALCdevice* device, ALCcontext* context, const ALuint* sources)
      : device_(device), context_(context) {
    for (int i = 0; i < kVoiceCount; ++i) sources_[i] = sources[i];
    buffers_.reserve(16);
    for (ALuint s : sources_) {
      // Not positional: every sound sits on the listener, pan-centre.
      alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s, AL_POSITION, 0, 0, 0);
      alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    }
  }

  ~OpenAlDevice() override {
    alSourceStopv(kVoiceCount, sources_);
    for (ALuint s : sources_) alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(kVoiceCount, sources_);
    for (Buffer& b : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "openal"; }
  bool audible() const override { return true; }

  void prepare(const std::shared_ptr<const AudioClip>& clip) override { buffer_for(clip); }

  void start(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p,
             double offset) override {
    const ALuint s = sources_[voice];
    alSourceRewind(s);  // stopped and back to the initial state, so that a paused device can start it later
    const ALuint b = buffer_for(clip);
    if (!b) return;
    alSourcei(s, AL_BUFFER, ALint(b));
    set_params(voice, p);
    // On a source not yet played the offset applies when it starts: a voice started while paused waits here.
    alSourcef(s, AL_SEC_OFFSET, float(offset));
    if (!paused_) alSourcePlay(s);
  }

  void stop(int voice) override {
    alSourceStop(sources_[voice]);
    alSourcei(sources_[voice], AL_BUFFER, 0);
  }

  void set_params(int voice, const VoiceParams& p) override {
    const ALuint s = sources_[voice];
    alSourcef(s, AL_GAIN, p.gain);
    alSourcef(s, AL_PITCH, p.pitch);
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  }

  void set_paused(bool paused) override {
    paused_ = paused;
    for (ALuint s : sources_) {
      ALint state = AL_STOPPED;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (paused && state == AL_PLAYING) alSourcePause(s);
      // Only held or waiting voices resume: one the device already finished must not start over.
      if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) {
        ALint buffer = 0;
        alGetSourcei(s, AL_BUFFER, &buffer);
        if (buffer) alSourcePlay(s);
      }
    }
  }

  void set_master_gain(float gain) override { alListenerf(AL_GAIN, gain); }

 private:
  struct Buffer {
    std::shared_ptr<const AudioClip> clip;  // held so that the address never names another clip
    ALuint id;
  };

  ALuint buffer_for(const std::shared_ptr<const AudioClip>& clip) {
    for (const Buffer& b : buffers_)
      if (b.clip == clip) return b.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() == AL_NO_ERROR)
      alBufferData(id, AL_FORMAT_MONO16, clip->samples.data(),
                   ALsizei(clip->samples.size() * sizeof(int16_t)), clip->sample_rate);
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
      audio_log("audio: OpenAL could not take the clip '" + clip->name + "' (error " + std::to_string(err) +
                ")");
      if (id) alDeleteBuffers(1, &id);
      id = 0;
    }
    // A failed clip is remembered too (as 0), so it is not retried and logged on every play.
    buffers_.push_back({clip, id});
    return id;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  ALuint sources_[kVoiceCount];
  std::vector<Buffer> buffers_;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> open_openal_device(std::string_view device_name, std::string& why) {
  const std::string name(device_name);
  ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (!device) {
    why = name.empty() ? "OpenAL found no default output" : "OpenAL has no output named '" + name + "'";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    why = "OpenAL could not make a context on its output";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  alGetError();
  ALuint sources[AudioDevice::kVoiceCount] = {};
  alGenSources(AudioDevice::kVoiceCount, sources);
  if (alGetError() != AL_NO_ERROR) {
    why = "OpenAL could not make " + std::to_string(AudioDevice::kVoiceCount) + " voices";
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlDevice>(device, context, sources);
}

}  // namespace qe
