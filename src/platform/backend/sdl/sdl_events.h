#pragma once
// Turns SDL events into the engine's input: fingers and the left mouse button as touches (pixels, origin at
// the bottom left), Escape and Android's back key as the back key, window focus, and the quit request.
#include <SDL.h>

#include "platform/backend/finger_map.h"
#include "platform/input/input.h"

namespace qe {

class SdlEvents {
 public:
  // Call before SDL_Init: touches are not echoed as mouse events nor the mouse as touches, so nothing counts
  // twice.
  static void set_hints();
  // Handles one event; false for a quit request.
  bool handle(const SDL_Event& e, SDL_Window* window, Input& input);
  // The app gained or lost the focus (also told by the platform outside SDL's events, as the browser's tab
  // visibility); a repeat of the current state is not passed on.
  void set_focus(Input& input, bool focused);

 private:
  Vec2 mouse_to_pixels(SDL_Window* window, int x, int y) const;
  Vec2 finger_to_pixels(SDL_Window* window, float x, float y) const;
  FingerMap fingers_;
  bool focused_ = true;
};

}  // namespace qe
