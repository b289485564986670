#include "app/options.h"

#include <charconv>
#include <cstring>

namespace quillane {

std::string usage_text() {
  return R"(Quillane: steer a rolling ball down an endless road.

usage: quillane [options]
  --headless           no window and no audio device (tests, scripts, benchmarks)
  --fullscreen         open the window full screen
  --size WxH           window size in pixels (default 540x960)
  --screenshot FILE    with --headless: render offscreen and write the last frame as a PNG, then exit
  --script FILE        with --headless: run a scenario script (see docs/scenario.md)
  --autoplay           the built-in bot plays (with or without --headless)
  --demo               the headless demo: the bot plays a few runs and prints what happened
  --runs N             autoplay: stop after N runs
  --seconds S          stop after S seconds of game time
  --frames N           stop after N frames
  --render             with --headless: render every frame offscreen (as a window would)
  --prefs PATH         use this preference store file instead of the default one
  --seed N             seed the random generator (a reproducible run)
  --scene N            the first scene to load (default 0)
  --data DIR           the folder that holds scenes/ (default: where the game was built from)
  --check-scenes       load and check every scene and template file, then exit
  --set KEY=VALUE      override one of the game's settings (scenes/game_settings.json), e.g. ads.fill_rate=0
  --verbose            print the game's log lines
  --help               this text
)";
}

namespace {
bool parse_int(const char* s, long long& out) {
  auto r = std::from_chars(s, s + std::strlen(s), out);
  return r.ec == std::errc() && *r.ptr == 0;
}
bool parse_double(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end && *end == 0 && end != s;
}
}  // namespace

std::optional<AppOptions> parse_options(int argc, char** argv, std::string& error, bool& help) {
  AppOptions o;
  help = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    long long n = 0;
    double d = 0;
    if (a == "--help" || a == "-h") {
      help = true;
      error = usage_text();
      return std::nullopt;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--can-open-window") {
      o.can_open_window = true;
    } else if (a == "--render") {
      o.render = true;
    } else if (a == "--check-scenes") {
      o.check_scenes = true;
    } else if (a == "--size") {
      const char* v = value("a size like 540x960");
      if (!v) return std::nullopt;
      int w = 0, h = 0;
      if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--size: expected WIDTHxHEIGHT, got " + std::string(v);
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--screenshot" || a == "--script" || a == "--prefs" || a == "--data") {
      const char* v = value("a file or folder");
      if (!v) return std::nullopt;
      (a == "--screenshot" ? o.screenshot
       : a == "--script"   ? o.script
       : a == "--prefs"    ? o.prefs_path
                           : o.data_dir) = v;
    } else if (a == "--runs" || a == "--seed" || a == "--scene" || a == "--frames") {
      const char* v = value("a whole number");
      if (!v) return std::nullopt;
      if (!parse_int(v, n) || n < 0) {
        error = a + ": expected a whole number, got " + v;
        return std::nullopt;
      }
      if (a == "--runs") o.runs = int(n);
      if (a == "--seed") o.seed = uint64_t(n);
      if (a == "--scene") o.first_scene = int(n);
      if (a == "--frames") o.frames = long(n);
    } else if (a == "--set") {
      const char* v = value("KEY=VALUE");
      if (!v) return std::nullopt;
      const char* eq = std::strchr(v, '=');
      if (!eq || eq == v) {
        error = "--set: expected KEY=VALUE, got " + std::string(v);
        return std::nullopt;
      }
      o.settings.push_back(v);
    } else if (a == "--seconds") {
      const char* v = value("a number of seconds");
      if (!v) return std::nullopt;
      if (!parse_double(v, d) || d < 0) {
        error = "--seconds: expected a number of seconds, got " + std::string(v);
        return std::nullopt;
      }
      o.seconds = d;
    } else {
      error = "unknown option " + a + " (try --help)";
      return std::nullopt;
    }
  }
  if (o.demo) {
    o.headless = true;
    o.autoplay = true;
    if (o.runs < 0 && o.seconds < 0) {
      o.runs = 3;
      o.seconds = 600;  // a bound even if a run never ends
    }
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script runs only with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace quillane
