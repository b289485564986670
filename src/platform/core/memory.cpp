#include "platform/core/memory.h"

// Any C library header defines __GLIBC__ where the C library is glibc; without one included first, the test
// below never holds and nothing is handed back.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qe {

void return_free_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace qe
