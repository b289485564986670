#include "app/behind_overlay.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace quillane {

namespace {
qe::Renderer* drawing_renderer(qe::World& w) {
  qe::Renderer* r = w.subsystem<qe::Renderer>();
  return r && r->has_gl() ? r : nullptr;
}
int view_width(qe::World& w) {
  return std::max(1, w.input().screen_width());
}
int view_height(qe::World& w) {
  return std::max(1, w.input().screen_height());
}
}  // namespace

void BehindOverlay::prepare_first_frame() {
  qe::Renderer* r = drawing_renderer(world_);
  qe::UiSystem* ui = world_.subsystem<qe::UiSystem>();
  if (!r || !ui) return;
  // The UI's after-frame step lays the screen out and rasterises its text into the renderer's list; the list
  // is drawn here and emptied, so the first frame draws its own.
  ui->after_frame();
  qe::UiDrawList& list = r->ui_draw_list();
  hidden_.build(view_width(world_), view_height(world_), world_.clock().time(), list);
  r->draw_off_record(hidden_);
  list.clear();
}

void BehindOverlay::on_scene_switched() {
  frames_in_scene_ = 0;
  slice_ = 0;
  done_ = false;
}

void BehindOverlay::render() {
  ++frames_in_scene_;
  // A scene's first frame does enough of its own.
  if (done_ || frames_in_scene_ < 2) return;
  qe::Renderer* r = drawing_renderer(world_);
  const int width = view_width(world_), height = view_height(world_);
  const qe::UiDrawList* ui = r ? &r->ui_draw_list() : nullptr;
  const size_t cover = ui ? qe::FramePlan::last_covering_quad(*ui, width, height) : SIZE_MAX;
  // Shown as it is (or the cover lifted): the frames draw it themselves.
  if (cover == SIZE_MAX) {
    done_ = true;
    return;
  }
  qe::UiDrawList beneath;
  beneath.quads.assign(ui->quads.begin(), ui->quads.begin() + std::ptrdiff_t(cover));
  hidden_.build(width, height, world_.clock().time(), beneath);
  // This frame's share of the batches, in the order the frame draws them.
  const size_t total = hidden_.opaque.size() + hidden_.transparent.size() + hidden_.ui_batches.size();
  size_t index = 0;
  auto not_this_slice = [&](const auto&) {
    return (index++ * kSlices) / std::max<size_t>(total, 1) != size_t(slice_);
  };
  std::erase_if(hidden_.opaque, not_this_slice);
  std::erase_if(hidden_.transparent, not_this_slice);
  std::erase_if(hidden_.ui_batches, not_this_slice);
  if (slice_ != 0) {
    hidden_.trail_vertices.clear();
    hidden_.trail_count = 0;
  }
  r->draw_off_record(hidden_);
  if (++slice_ == kSlices) done_ = true;
}

}  // namespace quillane
