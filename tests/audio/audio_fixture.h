#pragma once
// A headless world with the audio types registered and a mixer, stepped in 0.1 s frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "recording_device.h"

namespace qe_test {

constexpr float kFrame = 0.1f;
constexpr int kRate = 1000;  // samples per second: lengths in whole milliseconds are exact

inline std::shared_ptr<qe::AudioClip> make_clip(const std::string& name, double seconds, int rate = kRate) {
  auto c = std::make_shared<qe::AudioClip>();
  c->name = name;
  c->sample_rate = rate;
  c->samples.assign(size_t(seconds * rate + 0.5), int16_t(1000));
  return c;
}

struct AudioRegistry {
  qe::Registry reg;
  AudioRegistry() { qe::register_audio_types(reg); }
};

class AudioWorld : public ::testing::Test {
 protected:
  // A mixer with the recording device when `recorded`, the null device otherwise.
  explicit AudioWorld(bool recorded = false) {
    if (recorded)
      audio_ = w_.add_subsystem(std::make_unique<qe::AudioSystem>(std::make_unique<RecordingDevice>(heard_)));
    else
      audio_ = w_.add_subsystem(qe::make_audio_system(false));
  }

  qe::AudioSource* source(const std::string& name, std::shared_ptr<qe::AudioClip> c = nullptr,
                          qe::GameObject* parent = nullptr) {
    qe::GameObject* o = w_.create_object(name, parent);
    auto* s = o->add_component<qe::AudioSource>();
    s->clip = std::move(c);
    return s;
  }
  void step(int frames) { w_.run_frames(frames, kFrame); }
  int voices() const { return audio_->voices_in_use(); }

  AudioRegistry types_;
  qe::World w_{types_.reg};
  std::shared_ptr<RecordingDevice::Record> heard_ = std::make_shared<RecordingDevice::Record>();
  qe::AudioSystem* audio_ = nullptr;
};

class RecordedAudioWorld : public AudioWorld {
 protected:
  RecordedAudioWorld() : AudioWorld(true) {}
};

}  // namespace qe_test
