/*
 * Keeps the stored "Sound", the run's sound flag, GameAudio and the visible sign in step. start()
 * derives the other three from the stored value, and SoundON() and SoundFF() each change all four.
 * update() then runs every frame and writes the run flag's "on" state back to the store.
 */
#include "audio/game_setting.h"

#include "audio/audio_manager.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace quillane {

bool GameSetting::GameAudio = false;

void GameSetting::start() {
  qe::log(std::to_string(qe::prefs().get_int("Sound", 0)));
  // With nothing stored the game plays sound, so the screen opens in the sound-on state (every reader of
  // "Sound" takes a missing value as 0).
  const int v = qe::prefs().get_int("Sound", 0);
  if (v == 0) {
    GameAudio = true;
    Audio_Manager::AudioIsPlay = true;
    On->set_active(true);
    Off->set_active(false);
  } else {
    GameAudio = false;
    Audio_Manager::AudioIsPlay = false;
    Off->set_active(true);
    On->set_active(false);
  }
}

void GameSetting::update() {
  qe::Button* b = button.get();
  if (b && b->active_and_enabled()) {
    GameAudio = true;
    qe::log("true");
  }
  // Only the "on" state is written back; with the flag false the stored value is left alone.
  if (Audio_Manager::AudioIsPlay) qe::prefs().set_int("Sound", 0);
}

void GameSetting::SoundON() {
  On->set_active(false);
  GameAudio = false;
  // Has to be cleared along with storing 1: if it stayed true, the next update() would write 0
  // again.
  Audio_Manager::AudioIsPlay = false;
  Off->set_active(true);
  qe::prefs().set_int("Sound", 1);
  qe::log(std::to_string(qe::prefs().get_int("Sound", 1)));
}

void GameSetting::SoundFF() {
  Off->set_active(false);
  On->set_active(true);
  qe::prefs().set_int("Sound", 0);
  Audio_Manager::AudioIsPlay = true;
  qe::log(std::to_string(qe::prefs().get_int("Sound", 1)));
  GameAudio = true;
}

void GameSetting::GameStarted() {
  world().load_scene(0);
}

void GameSetting::describe(qe::TypeBuilder<GameSetting>& t) {
  t.field("On", &GameSetting::On);
  t.field("Off", &GameSetting::Off);
  t.field("button", &GameSetting::button);
  t.op("SoundON", &GameSetting::SoundON);
  t.op("SoundFF", &GameSetting::SoundFF);
  t.op("GameStarted", &GameSetting::GameStarted);
  t.statics(
      [] {
        // GameAudio is static and outlives the component, so the type reports it here and resets
        // it below.
        return qe::Json{{"GameAudio", GameSetting::GameAudio}};
      },
      [] { GameSetting::GameAudio = false; });
}

}  // namespace quillane
