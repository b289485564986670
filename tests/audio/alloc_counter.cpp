/*
 * Replaces the program's global operator new and delete with malloc and free, and counts the calls
 * to new made on a thread between a CountAllocations' construction and its destruction.
 */
#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool g_counting = false;
thread_local long g_count = 0;
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting) ++g_count;
  // malloc(0) may return null, which would be taken for a failure, so a request for no bytes asks
  // for one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace qe_test {
CountAllocations::CountAllocations() {
  g_count = 0;
  g_counting = true;
}
CountAllocations::~CountAllocations() {
  g_counting = false;
}
long CountAllocations::count() const {
  return g_count;
}
}  // namespace qe_test
