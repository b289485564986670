#include "game/register.h"
#include "run/camara_movement.h"
#include "run/cube_control.h"
#include "run/followers.h"
#include "run/game_stop.h"
#include "run/move_ment.h"
#include "run/scor_manager.h"
#include "run/ui_manager.h"

namespace quillane {

void register_run_types(qe::Registry& r) {
  r.add<UI_Manager>("UI_Manager", [](qe::TypeBuilder<UI_Manager>& t) {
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
          UI_Manager::GameStarting = false;
          UI_Manager::number = 0;
        });
  });
  r.add<MoveMent>("MoveMent", [](qe::TypeBuilder<MoveMent>& t) {
    t.field("speed", &MoveMent::speed);
    t.field("trail", &MoveMent::trail);
    t.op("ShowAds", &MoveMent::ShowAds);
    t.statics(
        [] {
          return qe::Json{{"Instance", MoveMent::Instance.alive()}};
        },
        [] { MoveMent::Instance = {}; });
  });
  r.add<Cube_Control>("Cube_Control", [](qe::TypeBuilder<Cube_Control>& t) {
    t.field("speedModifer", &Cube_Control::speedModifer);
    t.field("texture", &Cube_Control::texture);
    t.field("shader", &Cube_Control::shader);
  });
  r.add<Camara_Movement>("Camara_Movement", [](qe::TypeBuilder<Camara_Movement>& t) {
    t.field("PlayerTransform", &Camara_Movement::PlayerTransform);
  });
  r.add<FollowShadow>("FollowShadow",
                      [](qe::TypeBuilder<FollowShadow>& t) { t.field("Player", &FollowShadow::Player); });
  r.add<Destroy_speed>("Destroy_speed",
                       [](qe::TypeBuilder<Destroy_speed>& t) { t.field("plane1", &Destroy_speed::plane1); });
  r.add<CameraFollow>("CameraFollow", [](qe::TypeBuilder<CameraFollow>& t) {
    t.field("player", &CameraFollow::player).optional();
    t.field("offSet", &CameraFollow::offSet);
    t.op("ResetCamera", &CameraFollow::ResetCamera);
  });
  r.add<Scor_Manager>("Scor_Manager", [](qe::TypeBuilder<Scor_Manager>& t) {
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
  });
  r.add<Game_Stop>("Game_Stop", [](qe::TypeBuilder<Game_Stop>& t) {
    t.field("cubeSize", &Game_Stop::cubeSize);
    t.field("cubesInRow", &Game_Stop::cubesInRow);
    t.field("SphereMaterial", &Game_Stop::SphereMaterial);
    t.field("explosionForce", &Game_Stop::explosionForce);
    t.field("explosionRadius", &Game_Stop::explosionRadius);
    t.field("explosionUpward", &Game_Stop::explosionUpward);
    t.field("Ball", &Game_Stop::Ball);
    t.field("RestartAnimation", &Game_Stop::RestartAnimation);
    t.field("Continue", &Game_Stop::Continue);
    t.field("RestartHideAnimation", &Game_Stop::RestartHideAnimation);
    t.field("GameUI", &Game_Stop::GameUI);
    t.field("ContinueGame", &Game_Stop::ContinueGame);
    t.field("ReAlive", &Game_Stop::ReAlive);
    t.field("Loading", &Game_Stop::Loading);
    t.field("hscor", &Game_Stop::hscor);
    t.field("daimond", &Game_Stop::daimond);
    t.op("explode", &Game_Stop::explode);
    t.op("Decection", &Game_Stop::Decection);
    t.op("ReAliveBall", &Game_Stop::ReAliveBall);
    t.op("ReAliveClose", &Game_Stop::ReAliveClose);
    t.op("CallRealiveAds", &Game_Stop::CallRealiveAds);
    t.op("CallMoreDaimondAds", &Game_Stop::CallMoreDaimondAds);
    t.op("adsLoading", &Game_Stop::adsLoading);
    t.op("Show", &Game_Stop::Show);
    t.statics(
        [] {
          return qe::Json{{"d", Game_Stop::d}, {"Instance", Game_Stop::Instance.alive()}};
        },
        [] {
          Game_Stop::d = 0;
          Game_Stop::Instance = {};
        });
  });
  r.add<Restart>("Restart");
}

}  // namespace quillane
