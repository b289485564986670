#pragma once
// A vertical list that scrolls under the finger. The object's rect is the viewport (entries outside it are
// clipped); `content` is a child that fills it (the list sets its anchors). The entries are content's active
// children, laid out top to bottom in child order: each spans the content's width less the left and right
// padding, is as tall as its own size_delta.y, and sits `spacing` below the one before. A drag moves the
// content with the finger; on release it coasts and slows down (deceleration_rate: the share of its speed
// left after a second), and it never scrolls past the first or the last entry. Scrolling runs on unscaled
// time, so lists still move while the game is paused.
#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace qe {

class ScrollList final : public Component {
 public:
  static void describe(TypeBuilder<ScrollList>& t);
  ObjectRef content;
  float spacing = 16;
  Vec4 padding{0, 0, 0, 0};  // left, top, right, bottom
  bool inertia = true;
  float deceleration_rate = 0.135f;

  // A copy of the template as the last entry (it starts next frame, as spawned objects do).
  GameObject* add_entry(const Template& t);
  // Destroys every entry (at the end of the frame, as destruction always is) and scrolls back to the top.
  void clear_entries();

  // How far the content is scrolled up, in reference pixels: 0 shows the first entry at the top.
  float scroll_offset() const { return offset_; }
  void set_scroll_offset(float offset);
  float max_offset() const { return std::max(0.0f, content_height_ - viewport_height_); }
  float content_height() const { return content_height_; }
  float velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }

  // Driven by the UI system.
  void arrange(float viewport_height);  // places the content and the entries
  void begin_drag();
  void drag(float dy, float dt);  // dy: the finger's move in reference pixels, up positive
  void end_drag();
  void coast(float dt);

 private:
  void clamp();
  float offset_ = 0, velocity_ = 0;
  float content_height_ = 0, viewport_height_ = 0;
  bool dragging_ = false;
};

}  // namespace qe
