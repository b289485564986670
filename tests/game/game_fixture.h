#pragma once
// A real app start, headless: the engine layers, the generated assets and the game's scenes, with a memory
// preference store that a test can keep across app starts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text.h"

namespace quillane::testing {

// Forwards to a store the test owns, so that a second app start finds what the first one wrote.
using SharedStore = qe::ForwardingStore<std::shared_ptr<qe::PrefStore>>;

// The text a label at `path` shows.
inline std::string label(qe::World& w, const std::string& path) {
  qe::GameObject* o = w.find(path);
  auto* t = o ? o->get_component<qe::Text>() : nullptr;
  return t ? t->text : "<no label at " + path + ">";
}

// Whether the index-th audio source on the object at `path` plays.
inline bool source_playing(qe::World& w, const std::string& path, size_t index = 0) {
  qe::GameObject* o = w.find(path);
  if (!o) return false;
  size_t i = 0;
  for (auto& c : o->components())
    if (auto* s = dynamic_cast<qe::AudioSource*>(c.get())) {
      if (i++ == index) return s->is_playing();
    }
  return false;
}

class GameTest : public ::testing::Test {
 protected:
  std::shared_ptr<qe::PrefStore> store = qe::make_memory_store();
  std::unique_ptr<App> app;

  // The home scene on a plain road with no obstacles, so that a ball can run for a while without crashing.
  bool plain_road = true;
  // Settings as on the command line. The house ad network fills nothing unless a test asks for ads.
  std::vector<std::string> settings = {"ads.fill_rate=0"};
  // The window, in pixels.
  int width = 540, height = 960;
  // Every run lays this seed's track (--track-seed); unset, each scene load draws a fresh seed.
  std::optional<uint32_t> track_seed;
  // Frames drawn through an offscreen GL context (where one can be made), as --render does.
  bool render = false;

  // An app start. `before` runs just before scene 0 loads (the wallet, the shop and the profile exist).
  void boot(std::function<void(qe::World&)> before = {}, int scene = 0) {
    app.reset();
    AppOptions o;
    o.headless = true;
    o.seed = 1234;
    o.first_scene = scene;
    o.settings = settings;
    o.width = width;
    o.height = height;
    o.track_seed = track_seed;
    o.render = render;
    app = std::make_unique<App>(o);
    if (plain_road) app->set_scene_file(0, "tests/game/fixtures/home_plain.json");
    if (before) app->set_before_first_scene(std::move(before));
    std::string error;
    ASSERT_TRUE(app->init(error, std::make_unique<SharedStore>(store))) << error;
  }
  qe::World& w() { return app->world(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app->frame(1.0f / 60.0f);
  }
  // Seconds of game time; while the game stands still (an ad over it) real time counts, so a hold that begins
  // on the way never stops the test.
  void seconds(double s) {
    double end = w().clock().time() + s;
    while (w().clock().time() + 1e-6 < end) {
      if (w().clock().held()) end -= 1.0 / 60.0;
      app->frame(1.0f / 60.0f);
    }
  }
  qe::GameObject* obj(const std::string& path) {
    qe::GameObject* o = w().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool shown(const std::string& path) {
    qe::GameObject* o = w().find(path);
    return o && o->active_in_hierarchy();
  }
  void tap(const std::string& path) {
    std::string error;
    ASSERT_TRUE(app->tap(path, error)) << error;
  }
  // Runs a registered operation of a component, as a button bound to it does.
  void call(const std::string& path, const std::string& type, const std::string& op) {
    qe::GameObject* o = obj(path);
    ASSERT_NE(o, nullptr);
    for (auto& c : o->components())
      if (c->type().name == type) {
        auto it = c->type().ops.find(op);
        ASSERT_NE(it, c->type().ops.end()) << type << " has no " << op;
        it->second(*c);
        return;
      }
    FAIL() << path << " has no " << type;
  }
  template <class T>
  T* component(const std::string& path) {
    qe::GameObject* o = obj(path);
    return o ? o->get_component<T>() : nullptr;
  }
  // Waits for the overlay and presses play.
  void start_run() {
    seconds(1.1);
    tap("Canvas/StartPanal/Play");
  }
};

}  // namespace quillane::testing
