#pragma once
// Fades a whole subtree: every image and text below (and on) the object is drawn with its alpha multiplied.
#include "platform/scene/component.h"

namespace qe {

class CanvasGroup final : public Component {
 public:
  static void describe(TypeBuilder<CanvasGroup>& t);
  float alpha = 1.0f;  // 0..1
};

}  // namespace qe
