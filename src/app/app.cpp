#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/scenario.h"
#include "platform/prefs/pref_store.h"

namespace quillane {

App::App(AppOptions options) : options_(std::move(options)) {}
App::~App() = default;

bool App::init(std::string& error) {
  register_all_types(registry_);
  world_ = std::make_unique<qe::World>(registry_);
  qe::World& w = *world_;
  w.log().set_verbose(options_.verbose);
  w.random().seed(options_.seed ? *options_.seed
                                : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  w.set_data_dir(find_data_dir(options_.data_dir));
  w.set_scene_catalogue(scene_catalogue());
  w.input().set_screen_size(options_.width, options_.height);

  const std::filesystem::path prefs = options_.prefs_path.empty() ? qe::default_prefs_path() : std::filesystem::path(options_.prefs_path);
  w.set_prefs(qe::open_sqlite_store(prefs, [&w](const std::string& line) {
    std::fprintf(stderr, "quillane: %s\n", line.c_str());
    w.log().write(line);
  }));

  try {
    if (options_.check_scenes) {
      w.validate_all_scenes();
      return true;
    }
    w.load_scene_now(options_.first_scene);
    if (w.active_scene_index() != options_.first_scene) {
      error = "there is no scene with the build index " + std::to_string(options_.first_scene);
      return false;
    }
  } catch (const qe::SceneError& e) {
    error = std::string("a scene file is broken: ") + e.what();
    return false;
  }
  return true;
}

void App::frame(float dt) { world_->frame(dt); }

bool App::screenshot(const std::filesystem::path& png, std::string& error) {
  (void)png;
  error = "this build cannot render yet";
  return false;
}

bool App::tap(const std::string& path, std::string& error) {
  qe::GameObject* o = world_->find(path);
  if (!o) {
    error = "no object at " + path;
    return false;
  }
  error = "no UI system to tap " + path + " with";
  return false;
}

int App::run() {
  if (options_.check_scenes) {
    std::printf("every scene and template file is sound\n");
    return 0;
  }
  if (!options_.script.empty()) {
    std::ifstream in(options_.script);
    if (!in) {
      std::fprintf(stderr, "quillane: cannot open the script %s\n", options_.script.c_str());
      return 2;
    }
    std::string error;
    if (!run_script(*this, in, std::cout, error)) {
      std::fprintf(stderr, "quillane: %s: %s\n", options_.script.c_str(), error.c_str());
      return 1;
    }
    return 0;
  }
  if (options_.headless) return run_headless();
  return run_window();
}

int App::run_window() {
  std::printf("This build has no window yet: running the headless demo instead.\n");
  return run_headless();
}

int App::run_headless() {
  const double seconds = options_.seconds >= 0 ? options_.seconds : 10.0;
  const auto t0 = std::chrono::steady_clock::now();
  qe::World& w = *world_;
  w.run_seconds(float(seconds));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("headless: %.1f s of game time in %llu frames (%.0f frames per second of CPU time), scene %d, %zu objects\n",
              w.clock().time(), static_cast<unsigned long long>(w.clock().frame_count()),
              wall > 0 ? double(w.clock().frame_count()) / wall : 0.0, w.active_scene_index(), w.object_count());
  if (!options_.screenshot.empty()) {
    std::string error;
    if (!screenshot(options_.screenshot, error)) {
      std::fprintf(stderr, "quillane: --screenshot: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace quillane
