/*
 * Takes the player back to scene 0 on the back key and keeps the optional exit panel switched on.
 * Each answer button adds its own click listener at start. A click goes through the button's
 * dialog reference to OnUserClickYesNo, which either quits or hides the panel and loads scene 0.
 */
#include "services/exit_game.h"

#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

namespace quillane {

void Exit_Game::update() {
  if (qe::input().back_pressed()) {
    if (world().active_scene_index() != 0) world().load_scene(0);
    // Even on scene 0, where nothing loads, a back press ends the update before the panel is
    // touched.
    return;
  }
  if (qe::GameObject* panel = exitPanel.get(); panel && !panel->destroyed()) panel->set_active(true);
}

void Exit_Game::OnUserClickYesNo(int Choice) {
  if (Choice == 1) {
    world().os().quit();
    return;
  }
  if (qe::GameObject* panel = exitPanel.get()) panel->set_active(false);
  world().load_scene(0);
}

void Exit_Game::describe(qe::TypeBuilder<Exit_Game>& t) {
  t.field("exitPanel", &Exit_Game::exitPanel).optional();
}

void ExitChoice::start() {
  qe::Button* b = get_component<qe::Button>();
  if (!b) {
    qe::log("exit dialog: '" + game_object().path() + "' has no button to answer with");
    return;
  }
  // Dialog and Choice are read at the click, not captured here, so values set after start still
  // count.
  b->add_listener([self = qe::Ref<ExitChoice>(this)] {
    if (ExitChoice* c = self.get())
      if (Exit_Game* d = c->dialog.get()) d->OnUserClickYesNo(c->Choice);
  });
}

void ExitChoice::describe(qe::TypeBuilder<ExitChoice>& t) {
  t.field("dialog", &ExitChoice::dialog);
  t.field("Choice", &ExitChoice::Choice);
}

}  // namespace quillane
