#pragma once
// The run's five audio channels, its sound flag, and the run music.
//   channel 0: run music            channel 1: second run music (31 s after the first)
//   channel 2: crash sound          channel 3: crash one-shot        channel 4: jump sound
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"

namespace quillane {

class Audio_Manager : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Audio_Manager>& t);
  static qe::Ref<Audio_Manager> Instance;
  // Every audio source on the manager's object, in component order: the index is the channel number.
  static std::vector<qe::Ref<qe::AudioSource>> source;
  static bool AudioIsPlay;

  void awake() override;
  void start() override;
  void GameSound();
  void GameStartingSound();

  // The source of a channel, or null (with a log line) when the scene gave fewer channels.
  static qe::AudioSource* channel(size_t i);

 private:
  void gather();
};

}  // namespace quillane
