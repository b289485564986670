#pragma once
// The UI system: takes the touches that belong to the UI, lays the canvases out and builds the UI draw list.
//
// Touches (after_input): a touch that begins on an interactable button (the topmost element under the finger,
// and the nearest button on it or above it) or on a scroll list belongs to the UI for the finger's whole
// life: the game never sees it. Releasing it inside the button clicks the button. A touch that begins on an
// interactable slider moves its value with the finger until it lifts. A touch that begins on a
// button in a scroll list and then moves turns into a drag of the list (the button is not clicked). Every
// other touch, including one on a button that is not interactable, reaches the game. Hidden objects take no
// touches.
//
// Drawing (after_frame): the quads go to the renderer's UI draw list when a renderer is there; the system
// keeps its own copy either way (draw_list()), which tests and tools read.
#include <optional>
#include <vector>

#include "platform/render/ui_draw_list.h"
#include "platform/scene/world.h"
#include "platform/ui/glyph_cache.h"
#include "platform/ui/glyph_warmer.h"
#include "platform/ui/ui_layout.h"

namespace qe {

class Button;
class ScrollList;
class Slider;

class UiSystem : public Subsystem {
 public:
  void after_input() override;
  void after_frame() override;
  // Adds "ui": {"texts": [{"path", "text"}], "buttons": [{"path", "interactable"}], "sliders": [{"path",
  // "value"}]} of what is on screen.
  void dump(Json& state) override;

  // Clicks a button as a finished tap would; false when the object has no button that is shown and
  // interactable.
  bool click(GameObject* button_object);
  // Where an element is on screen: x, y, w, h in window pixels (origin bottom left), cut to the scroll list
  // it is shown in; none when it is hidden, outside every canvas, or scrolled out of sight.
  std::optional<Vec4> screen_rect(GameObject* o);
  // The element that would take a touch at `window_point` (null: the touch would reach the game).
  GameObject* element_at(Vec2 window_point);

  const UiDrawList& draw_list() const { return draw_list_; }
  const UiLayout& layout() const { return layout_; }
  GlyphCache& glyphs() { return glyphs_; }

 private:
  struct Press {
    int finger;
    Ref<Button> button;
    Ref<ScrollList> list;
    Vec2 start;
    bool dragging = false;
    Ref<Slider> slider;
  };
  static std::optional<Vec4> visible_box(const UiNode& n);
  Vec2 window_size() const;
  void relayout();
  void forget_lost_fingers(const std::vector<Touch>& touches);
  void begin(Touch& t);
  void hold(Press& p, const Touch& t, float dt);
  void release(Press& p, const Touch& t, bool ended);
  bool inside(const Component& c, Vec2 p) const;
  // Where window point `p` lies across the element's rect: 0 at its left edge, 1 at its right edge.
  float across(const Component& c, Vec2 p) const;
  float reference_scale(const Component& c) const;

  UiLayout layout_;
  GlyphCache glyphs_;
  GlyphWarmer warmer_;
  UiDrawList draw_list_;
  std::vector<Press> presses_;
};

}  // namespace qe
