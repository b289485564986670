#pragma once
// The drawing that a screen's first frames would do for the first time (glyphs to rasterise, textures to
// upload, the driver's shader variants for their states), done where the player does not see it. An app
// start shows the loading overlay over the home screen for a second: before the first frame, the overlay
// itself is laid out and drawn off the record; then, while it shows, what it hides (the road, the walls, the
// start panel) is drawn off the record a slice a frame, so that the frame that lifts it meets nothing new. A
// software rasteriser otherwise spends a frame's worth of work many times over on that frame. Nothing the
// game sees changes: only GL state and caches are warmed, and nothing of it is shown.
#include <cstddef>

#include "platform/render/frame_plan.h"
#include "platform/scene/world.h"

namespace quillane {

class BehindOverlay : public qe::Subsystem {
 public:
  explicit BehindOverlay(qe::World& w) : world_(w) {}
  // After the first scene's creation steps, before its first frame.
  void prepare_first_frame();
  // Added before the renderer, so this runs before it draws the frame (which clears what this drew).
  void render() override;
  void on_scene_switched() override;

  // The frames a covered screen takes to draw what it hides.
  static constexpr int kSlices = 12;

 private:
  qe::World& world_;
  qe::FramePlan hidden_;
  int frames_in_scene_ = 0;
  int slice_ = 0;
  bool done_ = false;
};

}  // namespace quillane
