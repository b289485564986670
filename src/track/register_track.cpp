/*
 * Adds the track's component types to the given registry, each under a string equal to its class
 * name; the function keeps no state and leaves the components' static fields untouched.
 */
#include "game/register.h"
#include "track/cube_ganareter.h"
#include "track/daimond.h"
#include "track/destroy_object.h"
#include "track/game_controller.h"
#include "track/opsticle.h"
#include "track/sliders.h"

namespace quillane {

void register_track_types(qe::Registry& r) {
  r.add<Destroy_Object>("Destroy_Object");
  r.add<opsticle>("opsticle");
  r.add<Cube_Ganareter>("Cube_Ganareter");
  r.add<Cube_Movement>("Cube_Movement");
  r.add<SmallCube_Movement>("SmallCube_Movement");
  r.add<Daimond_Rotate>("Daimond_Rotate");
  r.add<Daimond_sound>("Daimond_sound");
  r.add<GameController>("GameController");
}

}  // namespace quillane
