#include "platform/ui/ui.h"

namespace qe {

void register_ui_types(Registry& r) {
  r.add<Canvas>("Canvas", [](TypeBuilder<Canvas>& t) {
    t.field("reference_resolution", &Canvas::reference_resolution);
    t.field("sort_order", &Canvas::sort_order);
  });
  r.add<RectTransform>("RectTransform", [](TypeBuilder<RectTransform>& t) {
    t.field("anchor_min", &RectTransform::anchor_min);
    t.field("anchor_max", &RectTransform::anchor_max);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchored_position", &RectTransform::anchored_position);
    t.field("size_delta", &RectTransform::size_delta);
  });
  r.add<Text>("Text", [](TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("font_size", &Text::font_size);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field("bold", &Text::bold);
    t.field("wrap", &Text::wrap);
  });
  r.add<Image>("Image", [](TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite).optional();
    t.field("color", &Image::color);
    t.field("preserve_aspect", &Image::preserve_aspect);
    t.field("raycast_target", &Image::raycast_target);
    t.field("border_scale", &Image::border_scale);
  });
  r.add<Button>("Button", [](TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable);
    t.field("on_click", &Button::on_click).optional();
    t.field("pressed_tint", &Button::pressed_tint);
    t.field("disabled_tint", &Button::disabled_tint);
    t.op("click", &Button::click);
  });
  r.add<ScrollList>("ScrollList", [](TypeBuilder<ScrollList>& t) {
    t.field("content", &ScrollList::content);
    t.field("spacing", &ScrollList::spacing);
    t.field("padding", &ScrollList::padding);
    t.field("inertia", &ScrollList::inertia);
    t.field("deceleration_rate", &ScrollList::deceleration_rate);
    t.op("scroll_to_top", [](ScrollList& l) { l.set_scroll_offset(0); });
  });
  r.add<CanvasGroup>("CanvasGroup",
                     [](TypeBuilder<CanvasGroup>& t) { t.field("alpha", &CanvasGroup::alpha); });
  r.add<Animation>("Animation", [](TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips);
    t.field("play_automatically", &Animation::play_automatically);
    t.op("stop", &Animation::stop);
  });
  r.add<Animator>("Animator", [](TypeBuilder<Animator>& t) { t.field("triggers", &Animator::triggers); });
}

}  // namespace qe
