#pragma once
// The scenario runner: drives the real program headless from a script, one command a line (docs/scenario.md),
// and prints JSON state lines.
#include <iosfwd>
#include <string>

namespace quillane {

class App;

// Runs the script; returns false with `error` naming the line on a bad command.
bool run_script(App& app, std::istream& script, std::ostream& out, std::string& error);

}  // namespace quillane
