/*
 * Polls the system's notes each frame and shows one in the label until a countdown runs out.
 */
#include "services/os_note.h"

#include "game/ui_text.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace quillane {

void OsNote::start() {
  label->game_object().set_active(false);
}

void OsNote::update() {
  std::vector<std::string> notes = world().os().take_notes();
  qe::GameObject& shown = label->game_object();
  // Of several notes in one frame only the last is shown. A new note restarts the countdown: with
  // seconds at 3, one arriving at 1 left sets it back to 3.
  if (!notes.empty()) {
    set_text(label, notes.back());
    shown.set_active(true);
    left_ = seconds;
    return;
  }
  if (left_ <= 0) return;
  left_ -= qe::time().unscaled_delta();
  if (left_ <= 0) shown.set_active(false);
}

void OsNote::describe(qe::TypeBuilder<OsNote>& t) {
  t.field("label", &OsNote::label);
  t.field("seconds", &OsNote::seconds).range(0, 60);
}

}  // namespace quillane
