#pragma once
// The game-over card's own account of the run that just ended: this run's score beside the best, and a "new
// best" flourish when the run beat the best the player had when the scene loaded. Filled each time the card
// comes up (the panel `card` is shown by the game-over step), from what that step stored.
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace quillane {

class RunResult : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<RunResult>& t);
  qe::ObjectRef card;       // the game-over panel
  qe::Ref<qe::Text> score;  // this run's score
  qe::ObjectRef newBest;    // shown only when the run set a new best

  void start() override;
  void update() override;

 private:
  int best_before_ = 0;
  bool shown_ = false;
};

}  // namespace quillane
