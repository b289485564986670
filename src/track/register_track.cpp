#include "game/register.h"
#include "track/cube_ganareter.h"
#include "track/daimond.h"
#include "track/destroy_object.h"
#include "track/game_controller.h"
#include "track/opsticle.h"
#include "track/sliders.h"

namespace quillane {

void register_track_types(qe::Registry& r) {
  r.add<Destroy_Object>("Destroy_Object", [](qe::TypeBuilder<Destroy_Object>& t) {
    t.field("Road", &Destroy_Object::Road);
    t.field("Opsticles", &Destroy_Object::Opsticles);
    t.field("SmallCube", &Destroy_Object::SmallCube);
    t.field("Daimond", &Destroy_Object::Daimond);
    t.field("Jumper", &Destroy_Object::Jumper);
    t.field("Right_Side", &Destroy_Object::Right_Side);
    t.field("Left_Side", &Destroy_Object::Left_Side);
    t.statics(
        [] {
          return qe::Json{{"instance", Destroy_Object::instance.alive()}};
        },
        [] { Destroy_Object::instance = {}; });
  });
  r.add<opsticle>("opsticle", [](qe::TypeBuilder<opsticle>& t) {
    t.field("SmallCube", &opsticle::SmallCube);
    t.field("Daimond", &opsticle::Daimond);
    t.field("Opsticle_Prefeb", &opsticle::Opsticle_Prefeb);
    t.statics(
        [] {
          return qe::Json{{"Distance", opsticle::Distance},
                          {"smallCube_Destance", opsticle::smallCube_Destance}};
        },
        [] {
          opsticle::Distance = opsticle::kFirstDistance;
          opsticle::smallCube_Destance = opsticle::kFirstSmallCube;
        });
  });
  r.add<Cube_Ganareter>("Cube_Ganareter", [](qe::TypeBuilder<Cube_Ganareter>& t) {
    t.field("Ball", &Cube_Ganareter::Ball);
    t.field("a", &Cube_Ganareter::a);
    t.field("b", &Cube_Ganareter::b);
    t.field("c", &Cube_Ganareter::c);
    t.field("d", &Cube_Ganareter::d);
    t.field("e", &Cube_Ganareter::e);
    t.field("f", &Cube_Ganareter::f);
    t.field("g", &Cube_Ganareter::g);
    t.field("h", &Cube_Ganareter::h).optional();
    t.field("i", &Cube_Ganareter::i).optional();
    t.field("aa", &Cube_Ganareter::aa).optional();
    t.field("bb", &Cube_Ganareter::bb);
    t.field("cc", &Cube_Ganareter::cc);
    t.field("dd", &Cube_Ganareter::dd);
    t.field("ee", &Cube_Ganareter::ee);
    t.field("ff", &Cube_Ganareter::ff);
    t.field("gg", &Cube_Ganareter::gg);
    t.field("hh", &Cube_Ganareter::hh);
    t.field("ii", &Cube_Ganareter::ii);
    t.field("jj", &Cube_Ganareter::jj);
    t.field("kk", &Cube_Ganareter::kk);
    t.field("ll", &Cube_Ganareter::ll);
    t.field("Cube", &Cube_Ganareter::Cube).optional();
    t.field("Daimond", &Cube_Ganareter::Daimond);
    t.field("jumping", &Cube_Ganareter::jumping);
    t.op("small_Cube_Ganarate", &Cube_Ganareter::small_Cube_Ganarate);
    t.statics(
        [] {
          return qe::Json{{"timeSmall", Cube_Ganareter::timeSmall}};
        },
        [] { Cube_Ganareter::timeSmall = false; });
  });
  r.add<Cube_Movement>("Cube_Movement", [](qe::TypeBuilder<Cube_Movement>& t) {
    t.field("speed", &Cube_Movement::speed);
    t.field("dirRight", &Cube_Movement::dirRight);
  });
  r.add<SmallCube_Movement>("SmallCube_Movement");
  r.add<Daimond_Rotate>("Daimond_Rotate", [](qe::TypeBuilder<Daimond_Rotate>& t) {
    t.statics(
        [] {
          return qe::Json{{"rotet", Daimond_Rotate::rotet}};
        },
        [] { Daimond_Rotate::rotet = true; });
  });
  r.add<Daimond_sound>("Daimond_sound");
  r.add<GameController>("GameController", [](qe::TypeBuilder<GameController>& t) {
    t.field("plateformPrefs", &GameController::plateformPrefs);
    t.op("SpawnPlateform", &GameController::SpawnPlateform);
    t.statics(
        [] {
          return qe::Json{{"instance", GameController::instance.alive()}};
        },
        [] { GameController::instance = {}; });
  });
}

}  // namespace quillane
