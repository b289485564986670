#include "platform/input/input.h"

#include <algorithm>
#include <utility>

namespace qe {

void Input::finger_down(int finger, Vec2 pos) {
  for (auto& f : fingers_)
    if (f.id == finger && f.alive && !f.up_event) return;  // already down
  Finger f{finger, pos, pos};
  f.down_event = true;
  fingers_.push_back(f);
}

void Input::finger_move(int finger, Vec2 pos) {
  for (auto& f : fingers_)
    if (f.id == finger && f.alive && !f.up_event) {
      f.pos = pos;
      f.moved = true;
    }
}

void Input::finger_up(int finger) {
  for (auto& f : fingers_)
    if (f.id == finger && f.alive) f.up_event = true;
}

bool Input::any_finger_down() const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [](const Finger& f) { return f.alive && !f.up_event; });
}

void Input::begin_frame() {
  back_pressed_ = std::exchange(back_pending_, false);
  // Fingers that ended last frame are gone now.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.alive; }),
                 fingers_.end());
  touches_.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.finger_id = f.id;
    t.position = f.pos;
    if (f.down_event) {
      t.phase = TouchPhase::Began;
      t.delta = Vec2(0);
    } else if (f.up_event) {
      t.phase = TouchPhase::Ended;
      t.delta = f.pos - f.last_frame_pos;
    } else {
      t.delta = f.pos - f.last_frame_pos;
      t.phase = (t.delta.x != 0 || t.delta.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    // A finger that went down and up between two frames still shows its Began this frame and ends next frame.
    if (f.down_event && f.up_event) {
      f.down_event = false;
    } else if (f.up_event) {
      f.alive = false;
    } else {
      f.down_event = false;
    }
    f.last_frame_pos = f.pos;
    f.moved = false;
    t.captured_by_ui = f.captured;
    touches_.push_back(t);
  }
}

void Input::publish_game_touches() {
  game_touches_.clear();
  for (auto& t : touches_) {
    // Remember the UI's claim for the rest of the finger's life.
    for (auto& f : fingers_)
      if (f.id == t.finger_id && t.captured_by_ui) f.captured = true;
    if (!t.captured_by_ui) game_touches_.push_back(t);
  }
}

}  // namespace qe
