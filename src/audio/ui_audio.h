#pragma once
// A menu screen's own music and its best-score and diamond labels.
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace quillane {

class UI_Audio : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<UI_Audio>& t);
  std::shared_ptr<qe::AudioClip> audioClip;
  static qe::Ref<qe::AudioSource> source;
  qe::Ref<qe::Text> hscor;
  qe::Ref<qe::Text> daimond;

  void start() override;
};

}  // namespace quillane
