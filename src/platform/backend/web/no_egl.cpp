// A page has no GL without its canvas: the headless program (tests, scripts, screenshots) is the desktop's.
// A headless backend made in the browser runs without pictures.
// Its EGL handles stay unused here.
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "platform/backend/headless/egl_context.h"

namespace qe {

EglContext::~EglContext() = default;
bool EglContext::open(int, int, int) {
  return false;
}
void EglContext::close() {}

}  // namespace qe
