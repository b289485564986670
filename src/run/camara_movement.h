#pragma once
// The game camera: 20 units behind the ball, level with it across the road, easing down to its running
// height. It also carries the buttons that open the store pages of the maker's other apps and of the game,
// the game-over panel's continue button and the continue panel's video button.
#include "platform/scene/component.h"
#include "platform/ui/animation.h"

namespace quillane {

class Camara_Movement : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Camara_Movement>& t);
  qe::ObjectRef PlayerTransform;

  void start() override;
  void update() override;
  void late_update() override;

  void OpenPromoLink1();
  void OpenPromoLink2();
  void OpenPromoLink3();
  void OpenPromoLink4();
  void OpenPromoLink5();  // the game's own page

  void ShowCountinue();
  void ShowVideo();
  // The game-over panel goes, an interstitial shows (when one is loaded), then the continue panel comes in.
  qe::Routine ShowCon();

 private:
  qe::Ref<qe::Animation> animation;
};

}  // namespace quillane
