#pragma once
// A 3-2-1 countdown on the HUD while the game stands still: `label` shows 3, 2 and 1, one each second of real
// time (the game's own clock is held), with a small pop as each number comes; then the label hides and the
// countdown calls back. The caller keeps the game held until the call (a resumed pause, a revived ball).
#include <functional>

#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace quillane {

class RunCountdown : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<RunCountdown>& t);
  qe::Ref<qe::Text> label;
  int from = 3;
  float step_seconds = 1;

  void start() override;
  void update() override;

  // Starts counting from `from`; `done` runs once the last number has been shown its second. A countdown
  // already under way starts over with the new call.
  void begin(std::function<void()> done);
  // Stops without calling back.
  void cancel();
  bool counting() const { return counting_; }
  // The number on the HUD, 0 when not counting.
  int showing() const;

 private:
  void show();
  std::function<void()> done_;
  float elapsed_ = 0;
  bool counting_ = false;
};

}  // namespace quillane
