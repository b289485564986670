/*
 * Switches the referenced panel on or off through two operations registered by name; panel must be
 * set before either runs.
 */
#include "services/panel_switch.h"

#include "platform/scene/registry.h"

namespace quillane {

void PanelSwitch::Open() {
  panel->set_active(true);
}

void PanelSwitch::Close() {
  panel->set_active(false);
}

void PanelSwitch::describe(qe::TypeBuilder<PanelSwitch>& t) {
  t.field("panel", &PanelSwitch::panel);
  t.op("Open", &PanelSwitch::Open);
  t.op("Close", &PanelSwitch::Close);
}

}  // namespace quillane
