/*
 * Translates SDL events into calls on Input. Fingers and the left mouse button share one
 * FingerMap, so a press takes a number, moves look it up, and a release frees it; events for a
 * pointer that is not down are dropped. Positions are converted to drawable pixels with the origin
 * at the bottom left before they are passed on.
 */
#include "platform/backend/sdl/sdl_events.h"

namespace qe {

namespace {
// The mouse's key in the map shared with fingers: with one finger down as 0, a click becomes touch
// 1.
constexpr FingerMap::Key kMouse{-1, -1};

glm::ivec2 drawable(SDL_Window* w) {
  glm::ivec2 d(0);
  SDL_GL_GetDrawableSize(w, &d.x, &d.y);
  // Falls back to the window size when no usable drawable size is reported.
  if (d.x <= 0 || d.y <= 0) SDL_GetWindowSize(w, &d.x, &d.y);
  return d;
}
}  // namespace

void SdlEvents::set_hints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
}

// For a 540x960 window with a 1080x1920 drawable, a click at (100, 60) gives (200, 1800). The
// max() guards keep a zero window size from dividing.
Vec2 SdlEvents::mouse_to_pixels(SDL_Window* window, int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  const glm::ivec2 d = drawable(window);
  // Window points to drawable pixels (high-DPI), and the origin moved to the bottom left.
  return {float(x) * float(d.x) / float(std::max(ww, 1)),
          float(d.y) - float(y) * float(d.y) / float(std::max(wh, 1))};
}

// SDL gives finger positions as fractions of the window from the top left: y = 0.25 on a
// 1920-pixel drawable becomes 1440.
Vec2 SdlEvents::finger_to_pixels(SDL_Window* window, float x, float y) const {
  const glm::ivec2 d = drawable(window);
  return {x * float(d.x), (1.0f - y) * float(d.y)};
}

// Window and app events can both report the same change; comparing with focused_ lets Input hear
// of it once.
void SdlEvents::set_focus(Input& input, bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  input.focus_changed(focused);
}

bool SdlEvents::handle(const SDL_Event& e, SDL_Window* window, Input& input) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_FINGERDOWN: {
      const int id = fingers_.press({e.tfinger.touchId, e.tfinger.fingerId});
      input.finger_down(id, finger_to_pixels(window, e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      const int id = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
      if (id >= 0) input.finger_move(id, finger_to_pixels(window, e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      const FingerMap::Key k{e.tfinger.touchId, e.tfinger.fingerId};
      if (const int id = fingers_.find(k); id >= 0) {
        // The last position is sent before the release, so the touch ends where the finger lifted.
        // release() returns the same number and frees it for the next press.
        input.finger_move(id, finger_to_pixels(window, e.tfinger.x, e.tfinger.y));
        input.finger_up(fingers_.release(k));
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input.finger_down(fingers_.press(kMouse), mouse_to_pixels(window, e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        if (const int id = fingers_.find(kMouse); id >= 0)
          input.finger_move(id, mouse_to_pixels(window, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        if (const int id = fingers_.find(kMouse); id >= 0) {
          input.finger_move(id, mouse_to_pixels(window, e.button.x, e.button.y));
          input.finger_up(fingers_.release(kMouse));
        }
      break;
    case SDL_KEYDOWN:
      // Key repeats are skipped, so holding the key counts as one press.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE))
        input.press_back();
      break;
    case SDL_WINDOWEVENT: {
      const bool gained = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      const bool lost = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
      if (gained || lost) set_focus(input, gained);
      break;
    }
    // A phone sends the app to the background without always moving window focus first.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      // Entering the foreground counts as gaining focus, leaving for the background as losing it.
      set_focus(input, e.type == SDL_APP_DIDENTERFOREGROUND);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace qe
