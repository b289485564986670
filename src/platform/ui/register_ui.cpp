/*
 * Registers the UI component types with the scene registry, each under a string that matches its
 * class name.
 */
#include "platform/ui/ui.h"

namespace qe {

void register_ui_types(Registry& r) {
  r.add<Canvas>("Canvas");
  r.add<RectTransform>("RectTransform");
  r.add<Text>("Text");
  r.add<Image>("Image");
  r.add<Button>("Button");
  r.add<ScrollList>("ScrollList");
  r.add<Slider>("Slider");
  r.add<CanvasGroup>("CanvasGroup");
  r.add<Animation>("Animation");
  r.add<Animator>("Animator");
}

}  // namespace qe
