#pragma once
// Opens and closes a panel of the screen (the maker's other games) from buttons.
#include "platform/scene/component.h"

namespace quillane {

class PanelSwitch : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<PanelSwitch>& t);
  qe::ObjectRef panel;

  void Open();
  void Close();
};

}  // namespace quillane
