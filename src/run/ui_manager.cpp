/*
 * Opens the run scene in one of two ways, chosen by the static restart number. At 0 it shows the
 * loading overlay and start panel and waits for GameStarted; otherwise it hides the panel and
 * starts the run during start. Both ways into a run stop the menu audio, apply the sound
 * preference, raise GameStarting and then ask the audio manager for the game sound. The remaining
 * methods load scenes by index or open links.
 */
#include "run/ui_manager.h"

#include "platform/scene/registry.h"

#include <stdexcept>

#include "audio/audio_manager.h"
#include "game/ui_text.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"
#include "services/store_links.h"

namespace quillane {

void UI_Manager::awake() {
  // Done in awake so the overlay is up before start prepares the panel; the delayed Show takes it
  // down again. A restart needs neither.
  if (number == 0) Loading->set_active(true);
}

void UI_Manager::start() {
  GamestartPanalshow();
  if (number == 0) invoke("Show", 1);
  world().os().set_screen_sleep_timeout(-1);
  set_text(Hscore, std::to_string(qe::prefs().get_int("hscore", 0)));
  set_text(Daimond, std::to_string(qe::prefs().get_int("Daimond", 0)));
  note_sound_setting();
}

void UI_Manager::note_sound_setting() {
  // The preference is inverted: 0, which is also the default, means sound on.
  if (qe::prefs().get_int("Sound", 0) != 0) {
    qe::log("HeyCalsal");
  } else {
    Audio_Manager::AudioIsPlay = true;
    qe::log("HeyCall");
  }
}

void UI_Manager::GamestartPanalshow() {
  // This branch takes the same steps as GameStarted, so a change to how a run begins belongs in
  // both.
  if (number != 0) {
    StartPanal->set_active(false);
    audio->stop();
    note_sound_setting();
    GameStarting = true;
    // The audio manager may be absent, in which case the run starts without its sound.
    if (live(Audio_Manager::Instance)) Audio_Manager::Instance->GameSound();
  } else {
    StartPanal->set_active(true);
    if (qe::prefs().get_int("Sound", 0) == 0)
      audio->play();
    else
      audio->stop();
  }
}

void UI_Manager::GameStarted() {
  StartPanal->set_active(false);
  audio->stop();
  note_sound_setting();
  GameStarting = true;
  if (live(Audio_Manager::Instance)) Audio_Manager::Instance->GameSound();
}

void UI_Manager::Show() {
  Loading->set_active(false);
  qe::log("Show Ads Success");
}

void UI_Manager::GameExit() {
  world().load_scene(2);
}

void UI_Manager::BallShoping() {
  Loading->set_active(true);
  world().load_scene_async(3);
}

void UI_Manager::Setting() {
  Loading->set_active(true);
  world().load_scene_async(5);
}

void UI_Manager::GameRate() {
  links::open(links::game_rate());
}

qe::Routine UI_Manager::OprationAsyc() {
  Loading->set_active(true);
  try {
    // A non-zero "Mode" picks scene 4, and 0 or no stored value picks scene 1. An exception thrown
    // by the call is logged and does not leave the routine.
    world().load_scene_async(qe::prefs().get_int("Mode", 0) != 0 ? 4 : 1);
  } catch (const std::exception& e) {
    qe::log(std::string("Error") + e.what());
  }
  co_return;
}

void UI_Manager::describe(qe::TypeBuilder<UI_Manager>& t) {
  t.field("StartPanal", &UI_Manager::StartPanal);
  t.field("audio", &UI_Manager::audio);
  t.field("Loading", &UI_Manager::Loading);
  t.field("Hscore", &UI_Manager::Hscore);
  t.field("Daimond", &UI_Manager::Daimond);
  t.op("GameStarted", &UI_Manager::GameStarted);
  t.op("Show", &UI_Manager::Show);
  t.op("GameExit", &UI_Manager::GameExit);
  t.op("BallShoping", &UI_Manager::BallShoping);
  t.op("Setting", &UI_Manager::Setting);
  t.op("GameRate", &UI_Manager::GameRate);
  t.routine("OprationAsyc", &UI_Manager::OprationAsyc);
  t.statics(
      [] {
        return qe::Json{{"GameStarting", UI_Manager::GameStarting}, {"number", UI_Manager::number}};
      },
      [] {
        // Both names are references into run_flags, so this reset changes the flags for everything
        // that reads them there.
        UI_Manager::GameStarting = false;
        UI_Manager::number = 0;
      });
}

}  // namespace quillane
