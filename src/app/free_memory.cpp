#include "app/free_memory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/core/memory.h"

namespace quillane {

void FreeMemory::trim() {
  // QUILLANE_TIMING=1 prints what each trim takes, as it prints the start-up's steps.
  static const bool timed = std::getenv("QUILLANE_TIMING") != nullptr;
  const auto t0 = std::chrono::steady_clock::now();
  qe::return_free_memory();
  if (timed)
    std::fprintf(stderr, "memory: free pages handed back in %.2f ms\n",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  last_trim_ = world_.clock().unscaled_time();
}

void FreeMemory::on_scene_switched() {
  trim();
}

void FreeMemory::after_frame() {
  if (!in_play_) return;
  const uint64_t made = world_.objects_created();
  const bool quiet = made == objects_made_;
  objects_made_ = made;
  if (quiet && world_.clock().unscaled_time() - last_trim_ >= kPlaySeconds) trim();
}

}  // namespace quillane
