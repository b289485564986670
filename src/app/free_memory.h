#pragma once
// Hands the allocator's free pages back to the system (qe::return_free_memory) at each scene load: every
// restart reloads home, so in play that is once a run, in the frame that already builds a scene.
//
// A scene load leaves the heap with the freed objects of the scene before and the scratch space of building
// this one; the first also returns what making the assets left. In rendered play the software rasteriser
// takes some seventy blocks of 64 KiB a frame for the triangles it bins and frees them once the frame is
// drawn, while the game's own objects made in between settle in the gaps, so the heap's resident pages grow
// by freed space between live blocks; the trim at each restart holds that to a few MiB (4 MiB apart over
// thirty minutes of rendered play). A trim in the middle of a run was tried, every ten seconds: it kept the
// heap a few MiB lower, but each one cost its frame the pages the driver takes again (that frame 2.4 times
// the median frame): a hitch every ten seconds for nothing a player sees.
#include "platform/scene/world.h"

namespace quillane {

class FreeMemory : public qe::Subsystem {
 public:
  void on_scene_switched() override;
};

}  // namespace quillane
