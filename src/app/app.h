#pragma once
// The program around the game: the world with its engine layers, the game's components and assets, the scenes,
// and the ways to run it (a window, headless for a script, the demo).
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/scene/world.h"

namespace quillane {

// The build-index table of the game's scenes.
std::vector<qe::SceneEntry> scene_catalogue();
// Registers every engine and game component type.
void register_all_types(qe::Registry& r);
// The folder holding scenes/: --data, else $QUILLANE_DATA, else the source tree the game was built from.
std::string find_data_dir(const std::string& option);

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  // Builds everything up to the first scene. On failure returns false with a message naming what is wrong.
  bool init(std::string& error);
  // Runs as the options say; returns the process exit code.
  int run();

  qe::World& world() { return *world_; }
  const AppOptions& options() const { return options_; }
  // One frame of `dt` seconds, rendered when there is a renderer.
  void frame(float dt);
  bool screenshot(const std::filesystem::path& png, std::string& error);
  // Taps an on-screen button through the real input path.
  bool tap(const std::string& path, std::string& error);

 private:
  int run_window();
  int run_headless();

  AppOptions options_;
  qe::Registry registry_;
  std::unique_ptr<qe::World> world_;
};

}  // namespace quillane
