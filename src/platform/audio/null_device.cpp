#include "platform/audio/audio_device.h"

namespace qe {

namespace {
// Headless runs, CI and machines without a sound card: the mixer's logical state is all there is.
class NullDevice : public AudioDevice {
 public:
  const char* name() const override { return "null"; }
  bool audible() const override { return false; }
  void prepare(const std::shared_ptr<const AudioClip>&) override {}
  void start(int, const std::shared_ptr<const AudioClip>&, const VoiceParams&, double) override {}
  void stop(int) override {}
  void set_params(int, const VoiceParams&) override {}
  void set_paused(bool) override {}
  void set_master_gain(float) override {}
};
}  // namespace

std::unique_ptr<AudioDevice> make_null_audio_device() {
  return std::make_unique<NullDevice>();
}

}  // namespace qe
