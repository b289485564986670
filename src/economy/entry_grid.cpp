/*
 * Rebuilds the whole layout on each late update from the fields and the active children as they
 * are then, so a child added, hidden or reordered needs no notice. Nothing is kept between frames.
 */
#include "economy/entry_grid.h"

#include "platform/scene/registry.h"

#include <algorithm>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace quillane {

void EntryGrid::late_update() {
  std::vector<qe::RectTransform*> cells;
  for (qe::GameObject* child : game_object().children())
    if (child->active_self())
      if (auto* r = child->get_component<qe::RectTransform>()) cells.push_back(r);
  // Keeps the division and remainder below defined when `columns` is 0 or less.
  const int cols = std::max(1, columns);
  const int n = int(cells.size());
  for (int i = 0; i < n; ++i) {
    const int row = i / cols, col = i % cols;
    // A short last row sits in the middle.
    const int in_row = std::min(cols, n - row * cols);
    qe::RectTransform& r = *cells[size_t(i)];
    r.anchor_min = r.anchor_max = qe::Vec2(0.5f, 1);
    r.pivot = qe::Vec2(0.5f, 0.5f);
    r.size_delta = cell;
    // With the default cell and spacing the step is 244: a row of 4 has its centres at -366, -122,
    // 122 and 366, a last row of 2 at -122 and 122.
    r.anchored_position = qe::Vec2((float(col) - float(in_row - 1) * 0.5f) * (cell.x + spacing.x),
                                   -(float(row) * (cell.y + spacing.y) + cell.y * 0.5f));
  }
}

void EntryGrid::describe(qe::TypeBuilder<EntryGrid>& t) {
  t.field("columns", &EntryGrid::columns);
  t.field("cell", &EntryGrid::cell);
  t.field("spacing", &EntryGrid::spacing);
}

}  // namespace quillane
