/*
 * Brings the program up in one ordered pass and then drives it frame by frame. init() builds the
 * backend, the world and its engine layers, and loads the first scene, or reports in `error` why
 * it could not. run() then picks one way to go on: a scene check's result, a script, a headless
 * run or the window. Headless runs and taps step the world through frame() with a fixed 1/60 s,
 * while the window loop steps it with measured time. The modes share world_, whose data_error()
 * ends a headless or window run with exit code 1.
 */
#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "app/assets.h"
#include "app/autoplay.h"
#include "app/behind_overlay.h"
#include "app/data_dir.h"
#include "app/free_memory.h"
#include "app/lasting_objects.h"
#include "app/later_images.h"
#include "app/scenario.h"
#include "game/layers.h"
#include "platform/ads/ad_system.h"
#include "platform/audio/audio.h"
#include "platform/backend/backend.h"
#include "platform/physics/physics.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/store_lock.h"
#include "platform/render/render_types.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"

namespace quillane {

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
  world_.reset();  // the objects go while their engine layers still exist
  // Left to themselves, members go in reverse order of declaration, so backend_ would take its GL
  // context away while the renderer inside world_ still stood.
  backend_.reset();
}

// A window always renders; a headless run does so only for --render, a final screenshot or a
// script that renders. script_ has to be loaded before this is asked, or a script's need for
// pictures goes unnoticed.
bool App::wants_rendering() const {
  if (!options_.headless || options_.render) return true;
  if (!options_.screenshot.empty()) return true;
  return script_ && script_->renders();
}

namespace {
// QUILLANE_TIMING=1 prints how long each start-up step takes.
struct StartupTimer {
  // Only the variable's presence counts: an empty value or 0 turns the timing on too.
  bool on = std::getenv("QUILLANE_TIMING") != nullptr;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  // Prints the time since the previous mark, so a label names the work that has just ended and a
  // mark left out adds its step to the next one.
  void mark(const char* what) {
    if (!on) return;
    auto now = std::chrono::steady_clock::now();
    std::fprintf(stderr, "start-up: %-24s %6.1f ms\n", what,
                 std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
};

// With QUILLANE_TIMING, the moment the first frame is shown, on the clock a launching script reads (as
// `date +%s%N`): the cold start ends there, not when the program exits.
void note_first_frame_shown() {
  // Starts out true when timing is off, so the exchange below returns at once; with timing on, the
  // first call prints and later ones in the process return.
  static bool noted = std::getenv("QUILLANE_TIMING") == nullptr;
  if (std::exchange(noted, true)) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::fprintf(stderr, "start-up: first frame shown at %lld ns\n", static_cast<long long>(ns));
}
}  // namespace

bool App::init(std::string& error, std::unique_ptr<qe::PrefStore> prefs) {
  StartupTimer timer;
  std::optional<std::filesystem::path> data = find_data_dir(program_data_places(options_.data_dir), error);
  if (!data) return false;
  // Started this early so that a worker paints while the window opens and the shaders build. A
  // deferred future does nothing until get() is called below, and then runs on this thread. An
  // early return from init() waits for a worker already running, since a future from std::async
  // blocks in its destructor.
  std::future<GeneratedAssets> generated =
      make_assets_ ? std::async(std::launch::deferred, make_assets_) : generate_assets_async();
  qe::register_physics_types(registry_);
  qe::register_render_types(registry_);
  qe::register_ui_types(registry_);
  qe::register_audio_types(registry_);
  register_all_types(registry_);
  registry_.reset_statics();  // one App is one app start
  timer.mark("types");

  // The script is read once, here: whether it takes screenshots decides whether the backend renders.
  if (!options_.script.empty()) {
    std::vector<std::string> errors;
    std::optional<Script> script = Script::load(options_.script, errors);
    if (!script) {
      error.clear();
      for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + options_.script + ": " + e;
      return false;
    }
    script_ = std::make_unique<Script>(std::move(*script));
  }

  // The window (or the offscreen surface) first: the renderer needs its GL context.
  const bool render = wants_rendering();
  backend_ = options_.headless ? qe::make_headless_backend(render) : qe::make_sdl_backend();
  qe::BackendConfig config;
  config.width = options_.width;
  config.height = options_.height;
  config.fullscreen = options_.fullscreen;
  config.title = window_title();
  if (!options_.headless) {
    const Image icon = make_app_icon(64);
    config.icon_size = icon.width;
    config.icon_rgba = icon.rgba;
  }
  config.want_gl = render;
  if (!backend_->init(config)) {
    // A headless run can go on without GL, so it falls back to a backend that draws nothing; a
    // game without its window cannot, and fails.
    if (options_.headless) {
      std::fprintf(stderr, "quillane: no offscreen rendering here: running without pictures\n");
      backend_ = qe::make_headless_backend(false);
      config.want_gl = false;
      backend_->init(config);
    } else {
      error = "cannot open the game window";
      return false;
    }
  }

  timer.mark("window");
  world_ = std::make_unique<qe::World>(registry_);
  qe::World& w = *world_;
  w.log().set_verbose(options_.verbose);
  // A given seed makes the random numbers repeatable; otherwise the clock supplies one. The track
  // seeds start from the complement, so a single number fixes both sequences without starting them
  // alike: seed 0 gives 0 and 2^64 - 1.
  const uint64_t seed =
      options_.seed ? *options_.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  w.random().seed(seed);
  w.seed_track_seeds(~seed);
  w.set_fixed_track_seed(options_.track_seed);
  w.set_data_dir(data->string());
  w.log().write("scenes from " + data->string());
  std::vector<qe::SceneEntry> scenes = scene_catalogue();
  // Replaces the file of a catalogue entry with the same index. An index the catalogue lacks adds
  // nothing, and of two replacements for one index the later wins.
  for (auto& [index, file] : scene_files_)
    for (auto& e : scenes)
      if (e.index == index) e.file = file;
  w.set_scene_catalogue(std::move(scenes));
  try {
    w.settings().load_file(w.data_dir() + "/scenes/game_settings.json");
  } catch (const qe::SettingsError& e) {
    error = std::string("the settings file is broken: ") + e.what();
    return false;
  }
  // Applied after the file, so that these override its values, and before the first setting is
  // read below.
  for (const std::string& s : options_.settings) w.settings().set_from_text(s);
  w.set_os(backend_->make_os());
  w.os().set_log([&w](const std::string& line) { w.log().write(line); });
  w.os().set_store_web_host(w.settings().text("store.web_host"));
  // The app has the player's focus when it starts; the backends report every later change.
  w.input().focus_changed(true);
  const glm::ivec2 size = backend_->drawable_size();
  // Each axis falls back to the size asked for when the backend reports none.
  w.input().set_screen_size(size.x > 0 ? size.x : options_.width, size.y > 0 ? size.y : options_.height);

  if (prefs) {
    w.set_prefs(std::move(prefs));
  } else {
    // The first path that is not empty wins: the option, then the backend's, then the platform
    // default.
    std::filesystem::path path = options_.prefs_path;
    if (path.empty()) path = backend_->prefs_path();
    if (path.empty()) path = qe::default_prefs_path();
    try {
      w.set_prefs(qe::with_after_write(qe::open_sqlite_store(path,
                                                             [&w](const std::string& line) {
                                                               std::fprintf(stderr, "quillane: %s\n",
                                                                            line.c_str());
                                                               // `w` refers to the World that world_ owns on the
                                                               // heap, not to a local, so the callback can still
                                                               // log after init() has returned.
                                                               w.log().write(line);
                                                             }),
                                       backend_->after_pref_write()));
    } catch (const qe::StoreInUse& e) {
      error = e.what();
      return false;
    }
  }

  timer.mark("preference store");
  layer::set_collision_matrix(*w.add_subsystem(std::make_unique<qe::PhysicsWorld>()));
  // The world takes ownership of each layer; ui_, audio_ and renderer_ are borrowed pointers that
  // end with world_.
  ui_ = w.add_subsystem(std::make_unique<qe::UiSystem>());
  audio_ = w.add_subsystem(qe::make_audio_system(!options_.headless));
  BehindOverlay* behind_overlay = w.add_subsystem(std::make_unique<BehindOverlay>(w));
  // Asks the backend what it got rather than using `render`, which stays true after the fallback
  // to a backend without GL.
  renderer_ = w.add_subsystem(std::make_unique<qe::Renderer>(backend_->has_gl()));
  w.add_subsystem(std::make_unique<qe::AdSystem>(w));
  w.add_subsystem(std::make_unique<FreeMemory>());
  qe::register_ui_assets(w.assets());
  timer.mark("engine layers");
  // While the worker still makes the images and sounds.
  renderer_->warm_up(w.input().screen_width(), w.input().screen_height());
  timer.mark("shader warm-up");
  // get() waits for the worker, or does the work now if it was deferred. The finished images and
  // sounds are registered here; the textures handed to LaterImages have their size but no pixels
  // yet.
  w.add_subsystem(
      std::make_unique<LaterImages>(w, add_generated_assets(w.assets(), generated.get()), kHomeScene));
  timer.mark("images and sounds");

  try {
    load_lasting_objects(w, !options_.check_scenes);
    if (before_first_scene_) before_first_scene_(w);
    // A scene check stops here with success and loads no first scene; run() then only prints the
    // result. A SceneError thrown on the way ends in the catch below.
    if (options_.check_scenes) {
      w.validate_all_scenes();
      return true;
    }
    w.set_scenes_made_ahead(w.settings().flag("scenes.made_ahead", true));
    w.load_scene_now(options_.first_scene);
    timer.mark("first scene");
    behind_overlay->prepare_first_frame();
    timer.mark("first frame's drawing");
    // An unknown index shows up as an active scene other than the one asked for.
    if (w.active_scene_index() != options_.first_scene) {
      error = "there is no scene with the build index " + std::to_string(options_.first_scene);
      return false;
    }
  } catch (const qe::SceneError& e) {
    error = std::string("a scene file is broken: ") + e.what();
    return false;
  }
  backend_->serve_state([this](const std::string& label) { return world_->dump_state(label).dump(); });
  return true;
}

void App::frame(float dt) {
  if (frame_observer_) frame_observer_(false);
  world_->frame(dt);
  // Headless frames are presented here; the window loop presents its own.
  if (backend_ && backend_->has_gl() && options_.headless) backend_->present();
  note_first_frame_shown();
  if (frame_observer_) frame_observer_(true);
}

bool App::screenshot(const std::filesystem::path& png, std::string& error) {
  if (!renderer_ || !renderer_->has_gl()) {
    error = "no rendering here (no offscreen GL context could be made)";
    return false;
  }
  if (!renderer_->screenshot(png)) {
    error = "could not write " + png.string();
    return false;
  }
  return true;
}

// Needs an object that exists, is active along with its parents and has a rectangle on the screen;
// each failure gets its own message and runs no frame.
bool App::tap(const std::string& path, std::string& error) {
  qe::GameObject* o = world_->find(path);
  if (!o) {
    error = "no object at " + path;
    return false;
  }
  if (!o->active_in_hierarchy()) {
    error = path + " is hidden";
    return false;
  }
  std::optional<qe::Vec4> r = ui_ ? ui_->screen_rect(o) : std::nullopt;
  if (!r) {
    error = path + " is not on the screen";
    return false;
  }
  // A finger of its own, so that a drag held by finger 0 goes on.
  constexpr int kTapFinger = 7;
  // The rectangle is x, y, width, height: (100, 40, 60, 20) gives the centre (130, 50).
  const qe::Vec2 centre((*r).x + (*r).z * 0.5f, (*r).y + (*r).w * 0.5f);
  world_->input().finger_down(kTapFinger, centre);
  world_->input().finger_up(kTapFinger);
  // A tap costs two frames, so it moves the game on by up to 1/30 s, and the frame observer hears
  // of both.
  frame(1.0f / 60.0f);
  frame(1.0f / 60.0f);
  return true;
}

// The order decides when options are combined: a scene check comes before a script, and a script
// before the headless or window loop, whose frame and time limits it therefore bypasses.
int App::run() {
  if (options_.check_scenes) {
    std::printf("every scene and template file is sound\n");
    return 0;
  }
  if (script_) {
    std::string error;
    if (!run_script(*this, *script_, std::cout, error)) {
      std::fprintf(stderr, "quillane: %s: %s\n", options_.script.c_str(), error.c_str());
      return 1;
    }
    return 0;
  }
  if (options_.headless) return run_headless();
  return run_window();
}

int App::broken_scene() {
  std::fprintf(stderr, "quillane: a scene file is broken: %s\n", world_->data_error().c_str());
  return 1;
}

int App::run_window() {
  // Kept off this function's stack: in the browser run_frames never returns and the page calls the frame.
  struct Loop {
    std::unique_ptr<Autoplay> bot;
    double last = 0;
    int code = 0;
  };
  // The callback holds its own reference, which keeps the state alive for as long as frames are
  // called.
  auto loop = std::make_shared<Loop>();
  if (options_.autoplay)
    loop->bot = std::make_unique<Autoplay>(*this, options_.runs, options_.seconds, stdout);
  // Read just before the loop, so that the first frame's dt leaves out the start-up time.
  loop->last = backend_->wall_seconds();
  backend_->run_frames([this, loop] {
    qe::World& w = *world_;
    if (!backend_->poll(w.input())) return false;
    const double now = backend_->wall_seconds();
    const float dt = float(now - loop->last);
    loop->last = now;
    Autoplay* bot = loop->bot.get();
    if (bot && !bot->before_frame()) return false;
    w.frame(dt);
    if (bot) bot->after_frame();
    backend_->present();
    note_first_frame_shown();
    // The ways to stop below are tested after the frame is shown, so the last one still reaches
    // the screen.
    if (w.os().quit_requested()) return false;
    if (!w.data_error().empty()) {
      loop->code = broken_scene();
      return false;
    }
    // A negative limit means none. With a bot, the time limit was handed to it and is left to it.
    if (!bot && options_.seconds >= 0 && w.clock().time() >= options_.seconds) return false;
    // Tested after the frame, so even a limit of 0 shows one; with 3, the loop goes on while the
    // count is below 3.
    return options_.frames < 0 || long(w.clock().frame_count()) < options_.frames;
  });
  if (loop->bot && loop->code == 0) loop->bot->print_summary();
  return loop->code;
}

// Runs fixed steps as fast as the machine allows, without waiting for real time. The bot, a frame
// count or a length of game time ends the run, in that order of choice, and a broken scene ends
// any of them with code 1.
int App::run_headless() {
  qe::World& w = *world_;
  const auto t0 = std::chrono::steady_clock::now();
  int code = 0;
  if (options_.autoplay) {
    Autoplay bot(*this, options_.runs, options_.seconds, stdout);
    while (bot.before_frame()) {
      frame(1.0f / 60.0f);
      bot.after_frame();
      if (w.os().quit_requested()) break;
      if (!w.data_error().empty()) return broken_scene();
      if (options_.frames >= 0 && long(w.clock().frame_count()) >= options_.frames) break;
    }
    bot.print_summary();
  } else if (options_.frames >= 0) {
    // Unlike the window loop, a limit of 0 runs no frame here.
    for (long i = 0; i < options_.frames && w.data_error().empty(); ++i) frame(1.0f / 60.0f);
  } else {
    const double seconds = options_.seconds >= 0 ? options_.seconds : 10.0;
    const double end = w.clock().time() + seconds;
    // The epsilon keeps rounding in the summed steps from adding one more frame at the end. A time
    // scale of zero must end the loop too, since game time would then never reach `end`.
    while (w.clock().time() + qe::Clock::kTimeEpsilon < end && w.data_error().empty() &&
           w.clock().effective_time_scale() > 0)
      frame(1.0f / 60.0f);
  }
  if (!w.data_error().empty()) return broken_scene();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "headless: %.1f s of game time in %llu frames (%.0f frames per second of CPU time), %zu objects\n",
      w.clock().time(), static_cast<unsigned long long>(w.clock().frame_count()),
      wall > 0 ? double(w.clock().frame_count()) / wall : 0.0, w.object_count());
  // Taken after the last frame; a failure changes the exit code, but the figures above are already
  // printed.
  if (!options_.screenshot.empty()) {
    std::string error;
    if (!screenshot(options_.screenshot, error)) {
      std::fprintf(stderr, "quillane: --screenshot: %s\n", error.c_str());
      code = 1;
    }
  }
  return code;
}

}  // namespace quillane
