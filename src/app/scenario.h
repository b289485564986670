#pragma once
// The scenario runner: drives the real program headless from a script, one command a line (docs/scenario.md),
// and prints JSON state lines. A script is read whole and checked before its first command runs; the commands
// are the table in scenario_commands.cpp.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

class App;
class ScenarioRunner;
class ScenarioArgs;

// What a command line of the script does when its turn comes; false with the runner's error set.
using ScenarioStep = std::function<bool(ScenarioRunner&)>;

struct ScenarioCommand {
  const char* name;
  std::vector<const char*> forms;  // every way to write it, as docs/scenario.md shows them
  const char* help;                // one line for docs/scenario.md
  // Checks the arguments when the script is read and returns the step; an empty step after a.fail().
  ScenarioStep (*read)(ScenarioArgs& a);
  bool renders = false;  // the command needs pictures (so a headless run renders offscreen)
};

const std::vector<ScenarioCommand>& scenario_commands();

class Script {
 public:
  // Reads a whole script. Returns nullopt with one message per bad line ("line 3: ...").
  static std::optional<Script> parse(std::string_view text, std::vector<std::string>& errors);
  // Reads the file at `path` once (a pipe or /dev/stdin works); nullopt with the messages otherwise.
  static std::optional<Script> load(const std::string& path, std::vector<std::string>& errors);

  // Whether a command of the script takes screenshots.
  bool renders() const;

  struct Line {
    int number;
    const ScenarioCommand* command;
    ScenarioStep step;
  };
  const std::vector<Line>& lines() const { return lines_; }

 private:
  std::vector<Line> lines_;
};

// Runs the script; returns false with `error` naming the line on a command that fails.
bool run_script(App& app, const Script& script, std::ostream& out, std::string& error);
// Reads and runs; a script with bad lines runs nothing and `error` names every one of them.
bool run_script(App& app, std::istream& script, std::ostream& out, std::string& error);

}  // namespace quillane
