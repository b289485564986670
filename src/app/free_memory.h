#pragma once
// Hands the allocator's free pages back to the system (qe::return_free_memory): at each scene load, and in
// play every ten seconds in a frame that made no objects.
//
// A scene load leaves the heap with the freed objects of the scene before and the scratch space of building
// this one; the first also returns what making the assets left. In rendered play the software rasteriser
// takes some seventy blocks of 64 KiB a frame for the triangles it bins and frees them once the frame is
// drawn, while the game's own objects made in between settle in the gaps: the heap's resident pages then
// grow by freed space between live blocks, 8 MiB over the first ten minutes, which only a trim hands back,
// and within a minute of a trim a few MiB of it are back. A trim takes about 0.3-2 ms and costs the pages
// the next frames take again (some fifty page faults a second of play); ten seconds apart that is one frame
// in 600, and a frame that spawned is never the one. A game that draws nothing (headless without rendering:
// tests, scripts, the simulation benchmarks) has no such churn and stays flat, so it trims at scene loads
// only: there a trim in play would be a frame several times the median for nothing.
#include <cstdint>

#include "platform/scene/world.h"

namespace quillane {

class FreeMemory : public qe::Subsystem {
 public:
  // `in_play`: trim every kPlaySeconds of play as well as at scene loads (when the game draws).
  FreeMemory(qe::World& w, bool in_play) : world_(w), in_play_(in_play) {}
  void on_scene_switched() override;
  void after_frame() override;

  static constexpr double kPlaySeconds = 10;  // real seconds between trims in play

 private:
  void trim();
  qe::World& world_;
  bool in_play_;
  double last_trim_ = 0;
  uint64_t objects_made_ = 0;
};

}  // namespace quillane
