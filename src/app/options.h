#pragma once
// The command line of the game.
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
  int first_scene = 0;
  long frames = -1;              // stop after this many frames
  bool render = false;           // with --headless: render offscreen every frame
  bool can_open_window = false;  // only answer whether a window could be opened (exit code 0 = yes)
  bool check_scenes = false;     // load and check every scene and template file, then exit
  int width = 540, height = 960;
  std::vector<std::string> settings;  // --set KEY=VALUE, in order
};

// Parses argv; on a bad command line returns nullopt and sets `error`. `--help` sets error to the usage text
// and `help` to true.
std::optional<AppOptions> parse_options(int argc, char** argv, std::string& error, bool& help);
std::string usage_text();

}  // namespace quillane
