#pragma once
// Messages of the render module: to stderr, and to the world's log when there is a world (so tests and the
// scenario runner see them).
#include <string>

namespace qe {
void render_warn(const std::string& message);
}
