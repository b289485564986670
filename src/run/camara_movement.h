#pragma once
// The game camera: 20 units behind the ball, level with it across the road, easing down to its running
// height.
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

 private:
  qe::Ref<qe::Animation> animation;
};

}  // namespace quillane
