#pragma once
// The settings screen's sound switch. Two scene objects, `On` and `Off`, show which state sound is in, and
// each is the control that moves to the other state: pressing the visible "on" sign turns sound off. The
// choice is the stored "Sound" (0 on, 1 off); the run's sound flag and the camera's `GameAudio` follow it.
// While sound is on the screen rewrites "Sound" = 0 every frame, and `GameAudio` is forced true every frame
// in which `button` is shown.
#include "platform/scene/component.h"
#include "platform/ui/button.h"

namespace quillane {

class GameSetting : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<GameSetting>& t);
  // The settings screen's sound flag, read by the camera when a run scene starts.
  static bool GameAudio;

  qe::ObjectRef On;
  qe::ObjectRef Off;
  qe::Ref<qe::Button> button;

  void start() override;
  void update() override;

  void SoundON();      // the control shown as On: sound off
  void SoundFF();      // the control shown as Off: sound on
  void GameStarted();  // back to the home scene
};

}  // namespace quillane
