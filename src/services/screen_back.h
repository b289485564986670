#pragma once
// The way back to the home screen from a menu screen whose own controller has not been built yet.
#include "platform/scene/component.h"

namespace quillane {

class ScreenBack : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<ScreenBack>& t);
  void GoHome();
};

}  // namespace quillane
