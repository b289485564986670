#pragma once
// Lays its object's active children out in rows of `columns` cells, left to right and top to bottom, centred
// across its rect and starting at its top: the my-balls screen shows the owned balls as a grid of cards.
#include "platform/scene/component.h"

namespace quillane {

class EntryGrid : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<EntryGrid>& t);
  int columns = 4;
  qe::Vec2 cell{220, 220};
  qe::Vec2 spacing{24, 24};

  void late_update() override;
};

}  // namespace quillane
