#pragma once
// The program around the game: the world with its engine layers, the game's components and assets, the
// scenes, and the ways to run it (a window, headless for a script, the demo).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/assets.h"
#include "app/options.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"

namespace qe {
class Backend;
class Renderer;
class UiSystem;
class AudioSystem;
class PhysicsWorld;
}  // namespace qe

namespace quillane {

// The build-index table of the game's scenes.
std::vector<qe::SceneEntry> scene_catalogue();
// Its home screen: every way back leads there.
inline constexpr int kHomeScene = 0;
// Registers every engine and game component type.
void register_all_types(qe::Registry& r);

class Script;

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  // Builds everything up to the first scene. On failure returns false with a message naming what is wrong.
  // `prefs` replaces the store the options name (tests keep one store across app starts).
  bool init(std::string& error, std::unique_ptr<qe::PrefStore> prefs = nullptr);
  // Runs just before the first scene load, once the objects that last the whole app run exist: tests set
  // the state the first scene would find.
  void set_before_first_scene(std::function<void(qe::World&)> fn) { before_first_scene_ = std::move(fn); }
  // Makes the images and sounds in place of the worker threads: programs that start the app many times in one
  // process (the fuzzers) make them once and hand each start a copy.
  void set_generated_assets(std::function<GeneratedAssets()> make) { make_assets_ = std::move(make); }
  // Loads another file for a build index (tests use small fixture scenes).
  void set_scene_file(int index, std::string file) { scene_files_.emplace_back(index, std::move(file)); }
  // Runs as the options say; returns the process exit code.
  int run();

  qe::World& world() { return *world_; }
  qe::Renderer* renderer() { return renderer_; }
  qe::UiSystem* ui() { return ui_; }
  const AppOptions& options() const { return options_; }
  // One frame of `dt` seconds, rendered when there is a renderer.
  void frame(float dt);
  // Told just before (false) and just after (true) each frame, the frames a tap runs too: benchmarks time
  // every frame of a run with it.
  void set_frame_observer(std::function<void(bool done)> fn) { frame_observer_ = std::move(fn); }
  bool screenshot(const std::filesystem::path& png, std::string& error);
  // Taps an on-screen button through the real input path.
  bool tap(const std::string& path, std::string& error);

 private:
  int run_window();
  int broken_scene();
  int run_headless();

  bool wants_rendering() const;
  std::function<void(qe::World&)> before_first_scene_;
  std::function<GeneratedAssets()> make_assets_;
  std::function<void(bool)> frame_observer_;
  std::vector<std::pair<int, std::string>> scene_files_;

  AppOptions options_;
  std::unique_ptr<Script> script_;  // --script, read by init()
  qe::Registry registry_;
  std::unique_ptr<qe::World> world_;
  std::unique_ptr<qe::Backend> backend_;
  qe::Renderer* renderer_ = nullptr;
  qe::UiSystem* ui_ = nullptr;
  qe::AudioSystem* audio_ = nullptr;
};

}  // namespace quillane
