#pragma once
// The "more games" button: the maker's developer page on the store's web site, by name.
#include "platform/scene/component.h"

namespace quillane {

class More : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<More>& t);
  void MoreGame();
};

}  // namespace quillane
