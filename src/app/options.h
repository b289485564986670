#pragma once
// The command line of the game: one table of options (options.cpp) from which parsing and --help both come.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

struct AppOptions {
  bool headless = false;
  bool fullscreen = false;
  bool verbose = false;
  bool demo = false;       // the headless demo that `make play` runs with no display
  bool autoplay = false;   // the bot plays
  int runs = -1;           // autoplay: stop after this many runs
  double seconds = -1;     // stop after this much game time
  std::string script;      // scenario file
  std::string screenshot;  // write a PNG of the frame after the run and exit
  std::string prefs_path;  // the preference store file
  std::string data_dir;    // where scenes/ lives
  std::optional<uint64_t> seed;
  std::optional<uint32_t> track_seed;  // every run lays this seed's track
  int first_scene = 0;
  long frames = -1;              // stop after this many frames
  bool render = false;           // with --headless: render offscreen every frame
  bool can_open_window = false;  // only answer whether a window could be opened (exit code 0 = yes)
  bool check_scenes = false;     // load and check every scene and template file, then exit
  int width = 540, height = 960;
  std::vector<std::string> settings;  // --set KEY=VALUE, in order
};

// What a command line asks for: run the game with `options`, or print `text` and stop.
struct CommandLine {
  enum class Outcome {
    run,
    print,  // --help, --version: `text` goes to stdout, exit code 0
    bad,    // `text` says what is wrong, exit code 2
  };
  Outcome outcome = Outcome::run;
  AppOptions options;
  std::string text;
};

// One option of the table.
struct AppOption {
  const char* name;  // "--size"
  const char* arg;   // what follows it, as --help shows it ("WxH"); nullptr for a switch
  const char* help;  // one line
  // Applies the option (with its argument, empty for a switch); returns what is wrong, or "" when it is fine.
  std::string (*apply)(CommandLine& line, const std::string& value);
};

const std::vector<AppOption>& app_options();
CommandLine parse_command_line(int argc, char** argv);
std::string usage_text();
// "quillane 0.1": the version the build was configured with.
std::string version_text();
// The name of the game and its version, as the window title shows them.
std::string window_title();

}  // namespace quillane
