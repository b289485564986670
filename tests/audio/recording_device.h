/*
 * Writes each mixer call straight into a Record that the test holds too, so the test can read the
 * state without reaching the device. Starting a voice fills its slot and raises its start count.
 * Stopping it clears the clip name alone, so params, offset and starts outlive the sound. Both
 * sounding() and find() go by that name.
 */
#pragma once
// A device that hears nothing and remembers what the mixer told it, voice by voice.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace qe_test {

class RecordingDevice : public qe::AudioDevice {
 public:
  struct VoiceState {
    std::string clip;  // "" when stopped
    qe::VoiceParams params;
    double offset = 0;
    int starts = 0;
  };
  // Shared with the test: the mixer owns the device.
  struct Record {
    VoiceState voices[kVoiceCount];
    std::vector<std::string> prepared;
    bool paused = false;
    float master = 1;
    int param_calls = 0;
    int sounding() const {
      int n = 0;
      for (auto& v : voices) n += v.clip.empty() ? 0 : 1;
      return n;
    }
    // When two voices play the same clip, the lowest-numbered one is returned; null means that no
    // voice holds the name.
    const VoiceState* find(const std::string& clip) const {
      for (auto& v : voices)
        if (v.clip == clip) return &v;
      return nullptr;
    }
  };

  explicit RecordingDevice(std::shared_ptr<Record> r) : r_(std::move(r)) {}
  const char* name() const override { return "recording"; }
  bool audible() const override { return true; }
  void prepare(const std::shared_ptr<const qe::AudioClip>& c) override { r_->prepared.push_back(c->name); }
  void start(int voice, const std::shared_ptr<const qe::AudioClip>& c, const qe::VoiceParams& p,
             double offset) override {
    // The voice number indexes the array directly, so it must lie between 0 and kVoiceCount - 1.
    auto& v = r_->voices[voice];
    v.clip = c->name;
    v.params = p;
    v.offset = offset;
    ++v.starts;
  }
  void stop(int voice) override { r_->voices[voice].clip.clear(); }
  void set_params(int voice, const qe::VoiceParams& p) override {
    r_->voices[voice].params = p;
    ++r_->param_calls;
  }
  void set_paused(bool p) override { r_->paused = p; }
  void set_master_gain(float g) override { r_->master = g; }

 private:
  std::shared_ptr<Record> r_;
};

}  // namespace qe_test
