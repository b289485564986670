/*
 * Places one randomly drawn platform piece per call at posZ, then moves posZ on by 200, so the
 * first three calls use 200, 400 and 600.
 */
#include "track/game_controller.h"

#include "platform/scene/registry.h"

#include "platform/scene/world.h"

namespace quillane {

qe::Ref<GameController> GameController::instance;

void GameController::awake() {
  instance = this;
}

void GameController::SpawnPlateform() {
  const int n = int(plateformPrefs.size());
  if (n == 0) {
    qe::log("GameController: plateformPrefs is empty: no platform is placed");
    return;
  }
  // The draw repeats until it differs from the last index; the n > 1 test keeps a single template
  // from looping for ever. The initial -1 matches no index.
  int index = qe::track_random().range(0, n);
  while (n > 1 && index == lastSelectedTrackIndex) index = qe::track_random().range(0, n);
  lastSelectedTrackIndex = index;
  slots_.spawn(plateformPrefs, index, "plateformPrefs", qe::Vec3(0, 0, posZ));
  posZ += 200;
}

void GameController::describe(qe::TypeBuilder<GameController>& t) {
  t.field("plateformPrefs", &GameController::plateformPrefs);
  t.op("SpawnPlateform", &GameController::SpawnPlateform);
  t.statics(
      [] {
        return qe::Json{{"instance", GameController::instance.alive()}};
      },
      [] { GameController::instance = {}; });
}

}  // namespace quillane
