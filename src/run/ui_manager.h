#pragma once
// The run scene's screen controller: the run flags every other component consults, the start panel behind its
// loading overlay, and the navigation buttons.
#include "game/run_flags.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace quillane {

class UI_Manager : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<UI_Manager>& t);
  // A run is in progress. (The flags live in game/run_flags.h, where the folders below the run reach them.)
  static inline bool& GameStarting = run_flags::game_starting;
  // Non-zero: entering the run scene skips the start panel and starts the run at once (set by a restart).
  static inline int& number = run_flags::restart_number;

  qe::ObjectRef StartPanal;
  qe::Ref<qe::AudioSource> audio;
  qe::ObjectRef Loading;
  qe::Ref<qe::Text> Hscore;
  qe::Ref<qe::Text> Daimond;

  void awake() override;
  void start() override;

  void GameStarted();  // the play button
  void Show();         // lifts the loading overlay
  void GameExit();
  void BallShoping();
  void Setting();
  void GameRate();
  qe::Routine OprationAsyc();

 private:
  void GamestartPanalshow();
  // "HeyCalsal" with sound off; otherwise the run sounds may start.
  static void note_sound_setting();
};

}  // namespace quillane
