#pragma once
// Input as the components see it: this frame's touches, the back key, focus changes. The backends fill it in
// at the start of a frame; the UI takes the touches that begin on its buttons before the game sees them.
#include <utility>
#include <vector>

#include "platform/core/types.h"

namespace qe {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int finger_id = 0;  // stable for the life of the finger
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};  // screen pixels, origin at the bottom left (as the UI canvas expects)
  Vec2 delta{0};     // movement since the previous frame, screen pixels, +x right, +y up
  bool captured_by_ui = false;
};

class Input {
 public:
  // The touches the game sees this frame (those the UI did not take), in finger order; index 0 is "the first
  // touch".
  const std::vector<Touch>& touches() const { return game_touches_; }
  int touch_count() const { return int(game_touches_.size()); }
  const Touch& touch(int i) const { return game_touches_.at(size_t(i)); }
  bool back_pressed() const { return back_pressed_; }

  // --- fed by backends, the scenario runner and tests ---
  // Pointer events between frames, in screen pixels (origin bottom left).
  void finger_down(int finger, Vec2 pos);
  void finger_move(int finger, Vec2 pos);
  void finger_up(int finger);
  void press_back() { back_pending_ = true; }
  void focus_changed(bool focused) { focus_events_.push_back(focused); }
  void set_screen_size(int w, int h) {
    width_ = w;
    height_ = h;
  }
  int screen_width() const { return width_; }
  int screen_height() const { return height_; }

  // --- driven by the world ---
  // Turns the events since the last frame into this frame's touches.
  void begin_frame();
  std::vector<Touch>& raw_touches() { return touches_; }
  std::vector<bool> take_focus_events() { return std::exchange(focus_events_, {}); }
  // After the UI has marked what it takes.
  void publish_game_touches();
  // Finger currently down (any state), for the UI's hover/drag logic.
  bool any_finger_down() const;

 private:
  struct Finger {
    int id;
    Vec2 pos, last_frame_pos;
    bool down_event = false, up_event = false, moved = false, captured = false;
    bool alive = true;
  };
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_, game_touches_;
  std::vector<bool> focus_events_;
  bool back_pending_ = false, back_pressed_ = false;
  int width_ = 540, height_ = 960;
};

}  // namespace qe
