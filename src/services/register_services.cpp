/*
 * Registers the service components under fixed text names. Each name is a string separate from its
 * C++ type, so renaming a class does not change the name it is registered under.
 */
#include "game/register.h"
#include "services/admob.h"
#include "services/exit_game.h"
#include "services/more.h"
#include "services/os_note.h"
#include "services/panel_switch.h"
#include "services/screen_back.h"
#include "services/shareapp.h"

namespace quillane {

void register_service_types(qe::Registry& r) {
  r.add<Admob>("Admob");
  r.add<ScreenBack>("ScreenBack");
  r.add<Shareapp>("Shareapp");
  r.add<More>("More");
  r.add<Exit_Game>("Exit_Game");
  r.add<ExitChoice>("ExitChoice");
  r.add<OsNote>("OsNote");
  r.add<PanelSwitch>("PanelSwitch");
}

}  // namespace quillane
