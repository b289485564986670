/*
 * Runs the score as a coroutine that adds a point, redraws the text and writes the "score"
 * preference, once a second while the run flag is set. update starts it on the first frame that
 * sees a started run, and isscore makes that happen once. A revived run enters the same loop
 * through CarryOn with a shorter first wait.
 */
#include "run/scor_manager.h"

#include "platform/scene/registry.h"

#include "audio/audio_manager.h"
#include "game/ui_text.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"
#include "run/game_stop.h"
#include "run/ui_manager.h"
#include "services/store_links.h"

namespace quillane {

// Starting from -1, the first point of the first run brings the score to 0.
int Scor_Manager::scoreInt = -1;

void Scor_Manager::start() {
  isscore = true;
  world().os().set_screen_sleep_timeout(-1);
  set_text(Hscore, std::to_string(qe::prefs().get_int("hscore", 0)));
}

void Scor_Manager::update() {
  if (UI_Manager::GameStarting && isscore) {
    start_routine("IncreasScore");
    isscore = false;
  }
}

qe::Routine Scor_Manager::IncreasScore() {
  return count_on(2);
}

// The flag is tested again after each one-second wait, so the loop ends by itself once the run is
// over. The first wait is the exception: it runs into the loop test before any point is given.
qe::Routine Scor_Manager::count_on(float first_wait) {
  if (!UI_Manager::GameStarting) co_return;
  co_await qe::wait_seconds(first_wait);
  while (UI_Manager::GameStarting) {
    ++scoreInt;
    set_text(ScoreText, std::to_string(scoreInt));
    // Stored with each point because the pause and result code read the score from preferences,
    // not from scoreInt.
    qe::prefs().set_int("score", scoreInt);
    co_await qe::wait_seconds(1);
  }
}

void Scor_Manager::CarryOn(int score) {
  scoreInt = score;
  set_text(ScoreText, std::to_string(scoreInt));
  // Stops update from starting a second counting loop beside this one, which would score double.
  isscore = false;
  start_routine(count_on(1));
}

void Scor_Manager::RestartGame() {
  if (live(Game_Stop::Instance) && Game_Stop::Instance->Continue)
    Game_Stop::Instance->Continue->play("ContinueRev");
  // Both flags are static and survive the reload: the new scene's UI_Manager sees a non-zero
  // number, skips the start panel and starts the run.
  UI_Manager::number = 1;
  UI_Manager::GameStarting = true;
  Audio_Manager::AudioIsPlay = true;
  world().load_scene(world().active_scene_name());
}

void Scor_Manager::GameExit() {
  world().load_scene_async(3);
}
void Scor_Manager::BallShoping() {
  world().load_scene_async(1);
}
void Scor_Manager::Game_Setting() {
  world().load_scene_async(2);
}

void Scor_Manager::GameRate() {
  links::open(links::game_rate());
}

void Scor_Manager::MoreGame() {
  links::open(links::developer_by_number());
}

void Scor_Manager::describe(qe::TypeBuilder<Scor_Manager>& t) {
  t.field("ScoreText", &Scor_Manager::ScoreText);
  t.field("Hscore", &Scor_Manager::Hscore);
  t.op("RestartGame", &Scor_Manager::RestartGame);
  t.op("GameExit", &Scor_Manager::GameExit);
  t.op("BallShoping", &Scor_Manager::BallShoping);
  t.op("Game_Setting", &Scor_Manager::Game_Setting);
  t.op("GameRate", &Scor_Manager::GameRate);
  t.op("MoreGame", &Scor_Manager::MoreGame);
  t.routine("IncreasScore", &Scor_Manager::IncreasScore);
  t.statics(
      [] {
        return qe::Json{{"scoreInt", Scor_Manager::scoreInt}};
      },
      [] { Scor_Manager::scoreInt = -1; });
}

}  // namespace quillane
