#pragma once
// The settings screen's sound flag, read by the camera when a run scene starts.
#include "platform/scene/component.h"

namespace quillane {

class GameSetting : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<GameSetting>& t);
  static bool GameAudio;
};

}  // namespace quillane
