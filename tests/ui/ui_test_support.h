/*
 * Owns a world that advances only when a test calls for a frame, so each test decides when input
 * and layout are processed. A test builds a tree with the shorthands or loads one from text, then
 * sends touches through the world's input and reads rectangles back from the UI system. The UI
 * system and the objects belong to the world, so pointers handed out here must not outlive the
 * fixture.
 */
#pragma once
// A headless world with the UI system, a screen of a chosen size, and shorthands to build UI trees and to
// touch the screen through the real input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/scene/world.h"
#include "platform/ui/ui.h"

namespace uitest {

using qe::GameObject;
using qe::Vec2;
using qe::Vec4;

// A game component for button bindings to call.
struct Counter : qe::Component {
  int count = 0;
  void Bump() { ++count; }
};

struct RectSettings {
  Vec2 anchor_min{0.5f}, anchor_max{0.5f}, pivot{0.5f}, position{0}, size{100, 100};
};

class UiWorld {
 public:
  // The types go into the registry before the world is built on it, and the UI system is in place
  // before a test can create objects.
  explicit UiWorld(int width = 1080, int height = 1920) {
    qe::register_ui_types(reg_);
    reg_.add<Counter>("Counter", [](qe::TypeBuilder<Counter>& t) {
      t.field("count", &Counter::count);
      t.op("Bump", &Counter::Bump);
    });
    world_ = std::make_unique<qe::World>(reg_);
    ui_ = world_->add_subsystem(std::make_unique<qe::UiSystem>());
    world_->input().set_screen_size(width, height);
    qe::register_ui_assets(world_->assets());
  }
  ~UiWorld() {
    // The world goes first, so nothing in it is alive when its scene directory is deleted.
    world_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  qe::World& world() { return *world_; }
  qe::UiSystem& ui() { return *ui_; }
  qe::Input& input() { return world_->input(); }

  GameObject* canvas(const std::string& name = "Canvas", int sort_order = 0) {
    GameObject* c = world_->create_object(name);
    c->add_component<qe::Canvas>()->sort_order = sort_order;
    return c;
  }
  GameObject* element(const std::string& name, GameObject* parent, const RectSettings& s = {}) {
    GameObject* o = world_->create_object(name, parent);
    auto* r = o->add_component<qe::RectTransform>();
    r->anchor_min = s.anchor_min;
    r->anchor_max = s.anchor_max;
    r->pivot = s.pivot;
    r->anchored_position = s.position;
    r->size_delta = s.size;
    return o;
  }
  GameObject* button(const std::string& name, GameObject* parent, const RectSettings& s = {}) {
    GameObject* o = element(name, parent, s);
    o->add_component<qe::Image>();
    o->add_component<qe::Button>();
    return o;
  }

  void frame() { world_->frame(1.0f / 60.0f); }
  void frames(int n) { world_->run_frames(n); }
  // A finger down at `p`, a frame, up, a frame.
  void tap(Vec2 p, int finger = 0) {
    // The frame between press and release lets the UI see them as two separate states.
    input().finger_down(finger, p);
    frame();
    input().finger_up(finger);
    frame();
  }
  // The rectangle holds a corner in x, y and a size in z, w: {100, 200, 50, 80} gives (125, 240).
  // A missing rectangle fails the test but does not stop it; the caller gets Vec2(-1).
  Vec2 center_of(GameObject* o) {
    auto r = ui_->screen_rect(o);
    EXPECT_TRUE(r.has_value()) << o->path() << " is not on screen";
    return r ? Vec2(r->x + r->z * 0.5f, r->y + r->w * 0.5f) : Vec2(-1);
  }

  // Loads a scene (and optionally a template file) given as text. Throws SceneError as the world does.
  void load_scene_text(const std::string& scene, const std::string& templates = {}) {
    // The directory is made on the first load and reused afterwards. The process id separates
    // parallel test processes, and the counter separates fixtures within one process.
    if (dir_.empty()) {
      dir_ = std::filesystem::temp_directory_path() /
             ("qe-ui-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
      std::filesystem::create_directories(dir_);
    }
    // Each temporary stream closes at the end of its statement, so the text is on disk before the
    // load below.
    std::ofstream(dir_ / "scene.json") << scene;
    if (!templates.empty()) std::ofstream(dir_ / "templates.json") << templates;
    world_->set_data_dir(dir_.string());
    world_->set_scene_catalogue({{0, "Scene", "scene.json"}});
    world_->load_scene_now(0);
  }

 private:
  // Declared before the world, so it is destroyed after it.
  qe::Registry reg_;
  std::unique_ptr<qe::World> world_;
  qe::UiSystem* ui_ = nullptr;
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};

// A missing box ends only this helper, since ASSERT_TRUE returns from the enclosing function; the
// calling test goes on.
inline void expect_box(const std::optional<Vec4>& got, const Vec4& want, const std::string& what,
                       float tol = 0.01f) {
  ASSERT_TRUE(got.has_value()) << what << ": not on screen";
  for (int i = 0; i < 4; ++i) EXPECT_NEAR((*got)[i], want[i], tol) << what << " component " << i;
}

}  // namespace uitest
