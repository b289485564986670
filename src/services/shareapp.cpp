/*
 * Hands a fixed challenge text to the system's share call when the button is pressed. The press
 * starts a routine that marks the share as under way, sends the text and then checks once a frame
 * for the flag that the focus callback sets.
 */
#include "services/shareapp.h"

#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "services/store_links.h"

namespace quillane {

const char* const Shareapp::kSubject = "I challenge you to best my high score in Quillane";
const char* const Shareapp::kChooserTitle = "Share your high score";

std::string Shareapp::body() {
  // With no store page configured the link is empty, and the text simply ends after the two line
  // breaks.
  return std::string("I challenge you to beat my high score in Quillane.") + " " +
         "Get the Quillane from the link below." + " " + "\n" + "Cheers" + "\n\n" + links::game_page();
}

void Shareapp::start() {
  shareButton->add_listener([self = qe::Ref<Shareapp>(this)] {
    if (Shareapp* s = self.get()) s->ShareText();
  });
}

void Shareapp::on_application_focus(bool focus) {
  isFocus = focus;
}

void Shareapp::ShareText() {
  // The flag is raised and lowered inside the routine, so this test is what keeps a second one
  // from starting.
  if (!isProcessing) start_routine(ShareTextInAnroid());
}

qe::Routine Shareapp::ShareTextInAnroid() {
  isProcessing = true;
  world().os().share({kSubject, body(), kChooserTitle});
  // The share sheet takes the focus; the share is over once the game has it back.
  while (!isFocus) co_await qe::next_frame();
  isProcessing = false;
}

void Shareapp::describe(qe::TypeBuilder<Shareapp>& t) {
  t.field("shareButton", &Shareapp::shareButton);
  t.routine("ShareTextInAnroid", &Shareapp::ShareTextInAnroid);
}

}  // namespace quillane
