#pragma once
// What the scenario commands work with: the arguments of a line while the script is read, and the running
// program while it runs.
#include <ostream>
#include <string>

#include "app/app.h"
#include "app/scenario.h"
#include "app/script_line.h"

namespace quillane {

// A line's arguments (the words after the command), checked when the script is read.
class ScenarioArgs {
 public:
  ScenarioArgs(const ScenarioCommand& command, const ScriptLine& line) : command_(command), line_(line) {}
  size_t size() const { return line_.words.size() - 1; }
  const std::string& operator[](size_t i) const { return line_.words[i + 1]; }
  // Arguments `i` and after, as one value with spaces (ScriptLine::rest).
  std::string rest(size_t i) const { return line_.rest(i + 1); }
  // A finite number; a whole number within [lo, hi].
  bool number(size_t i, float& out) const;
  bool whole(size_t i, long long& out, long long lo, long long hi) const;

  // Records what is wrong: the command's usage, then `detail` if any. Returns an empty step.
  ScenarioStep fail(const std::string& detail = {});
  const std::string& error() const { return error_; }

 private:
  const ScenarioCommand& command_;
  const ScriptLine& line_;
  std::string error_;
};

class ScenarioRunner {
 public:
  // The most frames one command may run (about half an hour of game at 60 frames a second) and a whole script
  // may run: a script is a test or a bug report, never a program that runs for hours.
  static constexpr long long kMaxFramesPerCommand = 100'000;
  static constexpr long long kMaxFrames = 1'000'000;

  ScenarioRunner(App& app, std::ostream& out) : app(app), world(app.world()), out(out) {}

  App& app;
  qe::World& world;
  std::ostream& out;
  float dt = 1.0f / 60.0f;                          // the frame time of the next frames
  qe::Vec2 finger[2] = {qe::Vec2(0), qe::Vec2(0)};  // where each finger is, in the input's pixels

  // Runs one frame of `dt`; false (with the error set) once the command or the script has run its most
  // frames.
  bool frame();
  bool fail(std::string what);
  // The object at `path`, or null with the error set.
  qe::GameObject* object(const std::string& path);
  // Script positions are in screen pixels with the origin at the top left, as in a screenshot.
  float screen_y(float y) const { return float(world.input().screen_height()) - y; }

  void begin_command() { command_start_ = frames_; }
  const std::string& error() const { return error_; }

 private:
  long long frames_ = 0, command_start_ = 0;
  std::string error_;
};

}  // namespace quillane
