/*
 * Reads a scenario script in full before running any of it. Script::parse splits each line, finds
 * its command and has the command turn the arguments into a step; it gathers errors from all
 * lines, and a single one means no script. run_script then calls the steps in order on one
 * ScenarioRunner, which carries the frame counts and the error text, and stops at the first step
 * that fails.
 */
#include "app/scenario.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>

#include "app/scenario_runner.h"

namespace quillane {

bool ScenarioArgs::number(size_t i, float& out) const {
  const std::string& s = (*this)[i];
  char* end = nullptr;
  // The output is written even when the text is refused, so callers must go by the return value.
  // 1e50 overflows to infinity and fails the isfinite test.
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && *end == 0 && std::isfinite(out);
}

bool ScenarioArgs::whole(size_t i, long long& out, long long lo, long long hi) const {
  const std::string& s = (*this)[i];
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // Both bounds are allowed values. They are compared last, because a failed parse leaves the
  // output as the caller had it.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

ScenarioStep ScenarioArgs::fail(const std::string& detail) {
  error_.clear();
  // Joins the command's forms with a bar, so the message shows the usage. The empty step returned
  // below is how parse notices the failure.
  for (const char* form : command_.forms) error_ += (error_.empty() ? "" : " | ") + std::string(form);
  if (!detail.empty()) error_ += ": " + detail;
  return {};
}

bool ScenarioRunner::frame() {
  // Tested before the frame runs: a command gets exactly kMaxFramesPerCommand frames, and the call
  // after those fails.
  if (frames_ - command_start_ >= kMaxFramesPerCommand)
    return fail("more than " + std::to_string(kMaxFramesPerCommand) + " frames in one command");
  if (frames_ >= kMaxFrames)
    return fail("the script has run its most frames (" + std::to_string(kMaxFrames) + ")");
  ++frames_;
  app.frame(dt);
  if (!app.world().data_error().empty()) return fail("a scene file is broken: " + app.world().data_error());
  return true;
}

bool ScenarioRunner::fail(std::string what) {
  // Returns false so that a step can record the error and stop in one return.
  error_ = std::move(what);
  return false;
}

qe::GameObject* ScenarioRunner::object(const std::string& path) {
  qe::GameObject* o = world.find(path);
  if (!o) fail("no object at " + path);
  return o;
}

std::optional<Script> Script::parse(std::string_view text, std::vector<std::string>& errors) {
  Script script;
  // The caller's list may already hold errors; only those added here count against this script.
  const size_t errors_before = errors.size();
  ScriptLine line;
  for (size_t at = 0; at < text.size();) {
    size_t eol = text.find('\n', at);
    // A last line without a newline still counts; the next start then lies past the end and stops
    // the loop.
    if (eol == std::string_view::npos) eol = text.size();
    ++line.number;
    const std::string_view raw = text.substr(at, eol - at);
    at = eol + 1;
    auto bad = [&](const std::string& what) {
      errors.push_back("line " + std::to_string(line.number) + ": " + what);
    };
    std::string error;
    if (!split_script_line(raw, line, error)) {
      bad(error);
      continue;
    }
    if (line.words.empty()) continue;
    const ScenarioCommand* command = nullptr;
    for (const ScenarioCommand& c : scenario_commands())
      if (line.words[0] == c.name) command = &c;
    if (!command) {
      bad("unknown command '" + line.words[0] + "'");
      continue;
    }
    ScenarioArgs args(*command, line);
    ScenarioStep step = command->read(args);
    if (!step) {
      bad(args.error());
      continue;
    }
    script.lines_.push_back({line.number, command, std::move(step)});
  }
  if (errors.size() != errors_before) return std::nullopt;
  return script;
}

std::optional<Script> Script::load(const std::string& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back("cannot open the script");
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    errors.push_back("cannot read the script");
    return std::nullopt;
  }
  return parse(text, errors);
}

bool Script::renders() const {
  for (const Line& l : lines_)
    if (l.command->renders) return true;
  return false;
}

bool run_script(App& app, const Script& script, std::ostream& out, std::string& error) {
  ScenarioRunner runner(app, out);
  for (const Script::Line& line : script.lines()) {
    runner.begin_command();
    const bool ok = line.step(runner);
    // Flushed before the result is looked at, so a failed step's output is also out.
    out.flush();
    if (!ok) {
      error = "line " + std::to_string(line.number) + ": " + runner.error();
      return false;
    }
  }
  return true;
}

bool run_script(App& app, std::istream& in, std::ostream& out, std::string& error) {
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> errors;
  std::optional<Script> script = Script::parse(text, errors);
  if (!script) {
    error.clear();
    for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + e;
    return false;
  }
  return run_script(app, *script, out, error);
}

}  // namespace quillane
