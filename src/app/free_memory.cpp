#include "app/free_memory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/core/memory.h"

namespace quillane {

void FreeMemory::on_scene_switched() {
  // QUILLANE_TIMING=1 prints what each trim takes, as it prints the start-up's steps.
  static const bool timed = std::getenv("QUILLANE_TIMING") != nullptr;
  const auto t0 = std::chrono::steady_clock::now();
  qe::return_free_memory();
  if (timed)
    std::fprintf(stderr, "memory: free pages handed back in %.2f ms\n",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

}  // namespace quillane
