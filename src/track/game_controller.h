#pragma once
// A spawner of platform pieces, 200 units apart, never the same piece twice in a row. Nothing in the game
// calls it; the scene may (`SpawnPlateform` is a named operation).
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "track/template_slots.h"

namespace qe {
class Registry;
}

namespace quillane {

class GameController : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<GameController>& t);
  std::vector<qe::Template> plateformPrefs;

  static qe::Ref<GameController> Instance() { return instance; }

  void awake() override;
  // The next piece at posZ. With a single template that one is placed every time (there is no other to change
  // to); with none nothing is placed and the log says so.
  void SpawnPlateform();

  float next_z() const { return posZ; }
  int last_index() const { return lastSelectedTrackIndex; }

 private:
  friend void register_track_types(qe::Registry&);
  static qe::Ref<GameController> instance;
  float posZ = 200;
  int lastSelectedTrackIndex = -1;
  [[maybe_unused]] bool lastScoreWallPlaced = false;
  [[maybe_unused]] bool bestScoreWallPlaced = false;
  TemplateSlots slots_{"GameController"};
};

}  // namespace quillane
