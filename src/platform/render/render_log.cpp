/*
 * Puts the same "renderer: " prefix on both outputs, and asks for the current world only once it
 * knows there is one.
 */
#include "platform/render/render_log.h"

#include <cstdio>

#include "platform/scene/world.h"

namespace qe {

void render_warn(const std::string& message) {
  std::fprintf(stderr, "renderer: %s\n", message.c_str());
  if (World::exists()) World::current().log().write("renderer: " + message);
}

}  // namespace qe
