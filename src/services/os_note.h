#pragma once
// Shows the system's short notes to the player ("the challenge is on your clipboard too") in `label` for a
// few seconds, in real time, so a note also goes away while the game is paused.
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace quillane {

class OsNote : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<OsNote>& t);
  qe::Ref<qe::Text> label;
  float seconds = 3;

  void start() override;
  void update() override;

 private:
  float left_ = 0;
};

}  // namespace quillane
