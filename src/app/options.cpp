/*
 * Turns the argument list into a CommandLine by way of one table. parse_command_line finds each
 * argument's entry, takes the next argument as its value where the entry asks for one, and calls
 * the entry's apply, which writes into the CommandLine and returns an error text or an empty
 * string. The first error, or an option that only prints, ends the parse. Rules that span several
 * options are settled after the loop, so they do not depend on the order of the arguments.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#ifndef QUILLANE_VERSION
#error "the build passes the game's version as QUILLANE_VERSION"
#endif

namespace quillane {
namespace {

using Outcome = CommandLine::Outcome;

// from_chars accepts no leading space or plus sign, and the pointer test refuses leftovers: 12
// passes, while 12x, +12 and an empty string do not.
bool parse_whole(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A whole number >= 0 into `out`; the message otherwise.
template <typename T>
std::string whole(const std::string& v, const char* name, T& out) {
  long long n = 0;
  // The sign is tested before the cast, where -1 would become a huge number. The upper limit is
  // T's own, so 2147483648 is refused for a 32-bit int instead of wrapping. For uint64_t the
  // ceiling is that of long long, since the digits are parsed into one.
  if (!parse_whole(v, n) || n < 0 || uint64_t(n) > uint64_t(std::numeric_limits<T>::max()))
    return std::string(name) + ": expected a whole number, got " + v;
  out = T(n);
  return {};
}

// Returns the empty string that means success, so an entry can store its path in one expression.
// Whether the path exists is not looked at here.
std::string file(std::string& out, const std::string& v) {
  out = v;
  return {};
}

}  // namespace

// The command line, one entry an option: its name, what follows it, one line of help and what it does.
// --help prints this table in this order and README.md's option table is checked against it (tests/app), so a
// new option is one entry here and one row there.
const std::vector<AppOption>& app_options() {
  // Built on the first call and kept until exit, so pointers to its entries stay valid. The
  // lambdas must capture nothing, or they would not convert to the plain function pointer in
  // AppOption.
  static const std::vector<AppOption> table = {
      {"--headless", nullptr, "no window and no audio device (tests, scripts, benchmarks)",
       [](CommandLine& c, const std::string&) { return c.options.headless = true, std::string(); }},
      {"--fullscreen", nullptr, "open the window full screen",
       [](CommandLine& c, const std::string&) { return c.options.fullscreen = true, std::string(); }},
      {"--size", "WxH", "window size in pixels (default 540x960)",
       [](CommandLine& c, const std::string& v) {
         int w = 0, h = 0;
         // Catches trailing text: 540x960 fills two fields and passes, 540x960p fills three and is
         // refused.
         char end = 0;
         if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &end) != 2 || w < 64 || h < 64 || w > 16384 ||
             h > 16384)
           return "--size: expected WIDTHxHEIGHT, got " + v;
         c.options.width = w;
         c.options.height = h;
         return std::string();
       }},
      {"--screenshot", "FILE",
       "with --headless: render offscreen and write the last frame as a PNG, then exit",
       [](CommandLine& c, const std::string& v) { return file(c.options.screenshot, v); }},
      {"--script", "FILE", "with --headless: run a scenario script (see docs/scenario.md; /dev/stdin works)",
       [](CommandLine& c, const std::string& v) { return file(c.options.script, v); }},
      {"--autoplay", nullptr, "the built-in bot plays (with or without --headless)",
       [](CommandLine& c, const std::string&) { return c.options.autoplay = true, std::string(); }},
      {"--demo", nullptr, "the headless demo: the bot plays a few runs and prints what happened",
       [](CommandLine& c, const std::string&) { return c.options.demo = true, std::string(); }},
      {"--runs", "N", "autoplay: stop after N runs",
       [](CommandLine& c, const std::string& v) { return whole(v, "--runs", c.options.runs); }},
      {"--seconds", "S", "stop after S seconds of game time",
       [](CommandLine& c, const std::string& v) {
         char* end = nullptr;
         const double d = std::strtod(v.c_str(), &end);
         // strtod stops at the first character it cannot use, so end must have reached the
         // terminator: 1.5 passes, 1.5s does not. An empty string would pass that test and needs
         // its own. strtod also reads inf and nan, which isfinite turns away.
         if (v.empty() || *end != 0 || !std::isfinite(d) || d < 0)
           return "--seconds: expected a number of seconds, got " + v;
         c.options.seconds = d;
         return std::string();
       }},
      {"--frames", "N", "stop after N frames",
       [](CommandLine& c, const std::string& v) { return whole(v, "--frames", c.options.frames); }},
      {"--render", nullptr, "with --headless: render every frame offscreen (as a window would)",
       [](CommandLine& c, const std::string&) { return c.options.render = true, std::string(); }},
      {"--prefs", "PATH", "use this preference store file instead of the default one",
       [](CommandLine& c, const std::string& v) { return file(c.options.prefs_path, v); }},
      {"--seed", "N", "seed the random generator (a reproducible run)",
       [](CommandLine& c, const std::string& v) {
         // Parsed into a local so that the optional stays unset unless the number is good.
         uint64_t seed = 0;
         std::string error = whole(v, "--seed", seed);
         if (error.empty()) c.options.seed = seed;
         return error;
       }},
      {"--track-seed", "N",
       "lay the track of this seed on every run (1 to 999999999): the same obstacles again",
       [](CommandLine& c, const std::string& v) {
         uint32_t seed = 0;
         std::string error = whole(v, "--track-seed", seed);
         // The range is tested only after a good parse, so the first message is not replaced. 0
         // gets through whole and is refused here.
         if (error.empty() && (seed < 1 || seed > 999'999'999u))
           error = "--track-seed: expected 1 to 999999999, got " + v;
         if (error.empty()) c.options.track_seed = seed;
         return error;
       }},
      {"--scene", "N", "the first scene to load (default 0)",
       [](CommandLine& c, const std::string& v) { return whole(v, "--scene", c.options.first_scene); }},
      {"--data", "DIR",
       "the folder that holds scenes/ (default: looked for beside the game, then where it was installed or "
       "built)",
       [](CommandLine& c, const std::string& v) { return file(c.options.data_dir, v); }},
      {"--check-scenes", nullptr, "load and check every scene and template file, then exit",
       [](CommandLine& c, const std::string&) { return c.options.check_scenes = true, std::string(); }},
      {"--set", "KEY=VALUE",
       "override one of the game's settings (scenes/game_settings.json), e.g. ads.fill_rate=0",
       [](CommandLine& c, const std::string& v) {
         // Only the form is checked: the first = needs something before it. KEY= passes with an
         // empty value, =5 does not. Repeated keys are all kept, in order.
         const size_t eq = v.find('=');
         if (eq == std::string::npos || eq == 0) return "--set: expected KEY=VALUE, got " + v;
         c.options.settings.push_back(v);
         return std::string();
       }},
      {"--can-open-window", nullptr, "only answer whether a window could be opened (exit code 0 = yes)",
       [](CommandLine& c, const std::string&) { return c.options.can_open_window = true, std::string(); }},
      {"--verbose", nullptr, "print the game's log lines",
       [](CommandLine& c, const std::string&) { return c.options.verbose = true, std::string(); }},
      {"--version", nullptr, "print the game's version",
       [](CommandLine& c, const std::string&) {
         c.outcome = Outcome::print;
         c.text = version_text();
         return std::string();
       }},
      {"--help", nullptr, "this text (also -h)",
       [](CommandLine& c, const std::string&) {
         c.outcome = Outcome::print;
         // Help prints the very table this entry belongs to. That works because apply runs only
         // once the table is complete.
         c.text = usage_text();
         return std::string();
       }},
  };
  return table;
}

std::string version_text() {
  return "quillane " QUILLANE_VERSION;
}
std::string window_title() {
  return "Quillane " QUILLANE_VERSION;
}

std::string usage_text() {
  std::string text = "Quillane: steer a rolling ball down an endless road.\n\nusage: quillane [options]\n";
  for (const AppOption& o : app_options()) {
    const std::string form = o.arg ? std::string(o.name) + " " + o.arg : std::string(o.name);
    // A line over 255 characters would be cut and lose its newline, so help texts must stay short.
    // Forms are padded to 20 columns, and a longer one pushes its help to the right.
    char line[256];
    std::snprintf(line, sizeof line, "  %-20s %s\n", form.c_str(), o.help);
    text += line;
  }
  return text;
}

CommandLine parse_command_line(int argc, char** argv) {
  CommandLine c;
  auto bad = [&c](std::string what) {
    c.outcome = Outcome::bad;
    c.text = std::move(what);
    return c;
  };
  for (int i = 1; i < argc; ++i) {
    // The short form is renamed here, so the table needs a single entry for help.
    const std::string a = std::strcmp(argv[i], "-h") == 0 ? "--help" : argv[i];
    const AppOption* option = nullptr;
    for (const AppOption& o : app_options())
      if (a == o.name) option = &o;
    if (!option) return bad("unknown option " + a + " (try --help)");
    std::string value;
    if (option->arg) {
      if (i + 1 >= argc) return bad(a + " needs " + option->arg);
      // The next argument is taken even when it starts with a dash: in --seconds -1 the -1 reaches
      // the entry's own check, which refuses it.
      value = argv[++i];
    }
    if (std::string error = option->apply(c, value); !error.empty()) return bad(error);
    // Later arguments are not read: --help --bogus prints the help, --bogus --help is an error.
    if (c.outcome == Outcome::print) return c;
  }
  AppOptions& o = c.options;
  if (o.demo) {
    o.headless = true;
    o.autoplay = true;
    // Negative means not given. The defaults come only when both limits are absent: --demo
    // --seconds 30 keeps its 30 seconds and sets no number of runs.
    if (o.runs < 0 && o.seconds < 0) {
      o.runs = 3;
      o.seconds = 600;  // a bound even if a run never ends
    }
  }
  // Must follow the demo block, which turns headless on: --demo --script FILE is accepted.
  if (!o.script.empty() && !o.headless) return bad("--script runs only with --headless");
  return c;
}

}  // namespace quillane
