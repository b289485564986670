#pragma once
// The UI toolkit in one include: the components, the UI system, and the registration the app calls.
#include "platform/scene/registry.h"
#include "platform/ui/animation.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/default_sprites.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace qe {

// Canvas, RectTransform, Text, Image, Button, ScrollList, Slider, CanvasGroup, Animation, Animator.
void register_ui_types(Registry& registry);

}  // namespace qe
