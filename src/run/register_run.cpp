/*
 * Hands the run's component classes to the engine's registry, each add call pairing a C++ type
 * with a text name. The names are plain strings that happen to match the classes, so renaming a
 * class leaves its registered name unchanged until the string is edited too.
 */
#include "game/register.h"
#include "run/ball_roll.h"
#include "run/camara_movement.h"
#include "run/cube_control.h"
#include "run/followers.h"
#include "run/game_stop.h"
#include "run/move_ment.h"
#include "run/re_alive_manager.h"
#include "run/run_countdown.h"
#include "run/run_fx.h"
#include "run/run_pause.h"
#include "run/run_result.h"
#include "run/scor_manager.h"
#include "run/steering.h"
#include "run/ui_manager.h"

namespace quillane {

void register_run_types(qe::Registry& r) {
  r.add<UI_Manager>("UI_Manager");
  r.add<MoveMent>("MoveMent");
  r.add<Cube_Control>("Cube_Control");
  r.add<Camara_Movement>("Camara_Movement");
  r.add<FollowShadow>("FollowShadow");
  r.add<Destroy_speed>("Destroy_speed");
  r.add<CameraFollow>("CameraFollow");
  r.add<Scor_Manager>("Scor_Manager");
  r.add<Game_Stop>("Game_Stop");
  r.add<Restart>("Restart");
  r.add<SteeringSetting>("SteeringSetting");
  r.add<RunCountdown>("RunCountdown");
  r.add<RunPause>("RunPause");
  r.add<ReAlive_Manager>("ReAlive_Manager");
  r.add<RunResult>("RunResult");
  r.add<RunFx>("RunFx");
  r.add<BallRoll>("BallRoll");
}

}  // namespace quillane
