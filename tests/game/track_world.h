#pragma once
// A headless world for the track and theme components: the engine's physics and render types, the game's
// track, theme and run types, the built-in meshes and shaders, placeholder images under the generated assets'
// names, and the real templates of scenes/track.json. No physics subsystem unless a test adds one, so
// colliders stay inert and a test drives trigger exits by calling the component itself.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/register.h"
#include "platform/physics/physics.h"
#include "platform/render/image.h"
#include "platform/render/render_types.h"
#include "platform/scene/world.h"
#include "run/ui_manager.h"

namespace quillane::testing {

// A 2x2 image of one colour, added as a texture and a sprite of the same name.
inline void add_placeholder_image(qe::Assets& assets, const std::string& name, uint8_t shade) {
  auto t = std::make_shared<qe::Texture>(2, 2, std::vector<uint8_t>(16, shade), name);
  assets.add<qe::Texture>(name, t);
  auto s = std::make_shared<qe::Sprite>();
  s->texture = t;
  s->name = name;
  assets.add<qe::Sprite>(name, s);
}

// The first seed (from 1) whose generator satisfies `wanted`: lets a test pick the outcome of the engine's
// draws.
inline uint64_t seed_where(const std::function<bool(qe::Random&)>& wanted) {
  for (uint64_t s = 1; s < 1'000'000; ++s) {
    qe::Random r(s);
    if (wanted(r)) return s;
  }
  ADD_FAILURE() << "no seed gives the wanted draws";
  return 0;
}

class TrackWorld : public ::testing::Test {
 protected:
  qe::Registry reg;
  std::unique_ptr<qe::World> world;

  void SetUp() override {
    qe::register_physics_types(reg);
    qe::register_render_types(reg);
    register_run_types(reg);
    register_track_types(reg);
    register_theme_types(reg);
    reg.reset_statics();
    UI_Manager::GameStarting = false;
    world = std::make_unique<qe::World>(reg);
    qe::register_render_assets(world->assets());
    for (int k = 0; k < 9; ++k) {
      add_placeholder_image(world->assets(), "theme_a_" + std::to_string(k), uint8_t(10 + k));
      add_placeholder_image(world->assets(), "theme_b_" + std::to_string(k), uint8_t(100 + k));
    }
    for (int k = 0; k < 7; ++k)
      add_placeholder_image(world->assets(), "wall_" + std::to_string(k), uint8_t(200 + k));
    for (const char* n : {"diamond", "white", "blob_shadow", "ball_default", "hazard_band"})
      add_placeholder_image(world->assets(), n, 255);
    world->set_data_dir(QUILLANE_SOURCE_DIR);
    world->load_template_file("scenes/track.json");
  }
  void TearDown() override {
    world.reset();
    descs_.clear();
    reg.reset_statics();
    UI_Manager::GameStarting = false;
  }

  qe::World& w() { return *world; }
  std::list<std::vector<qe::ObjectDesc>> descs_;
  qe::Template tpl(const std::string& name) {
    qe::Template t{w().find_template(name)};
    EXPECT_TRUE(t.valid()) << "no template " << name;
    return t;
  }
  std::vector<qe::Template> tpls(const std::string& prefix, int first, int count, int width = 1) {
    std::vector<qe::Template> out;
    for (int i = first; i < first + count; ++i) {
      std::string n = std::to_string(i);
      while (int(n.size()) < width) n = "0" + n;
      out.push_back(tpl(prefix + n));
    }
    return out;
  }
  // Live spawned roots copied from templates whose name starts with `prefix`.
  std::vector<qe::GameObject*> spawned(const std::string& prefix) {
    std::vector<qe::GameObject*> out;
    for (qe::GameObject* o : w().roots())
      if (!o->destroyed() && o->template_name().rfind(prefix, 0) == 0) out.push_back(o);
    return out;
  }
  // An object made from scene data (a template-file object: paths are relative to it, "." is itself), created
  // the way a scene or a spawn makes one: fields first, then the creation steps.
  qe::GameObject* make(const std::string& object_json, const qe::Vec3& at = qe::Vec3(0)) {
    descs_.push_back(qe::parse_template_text("{\"templates\": [" + object_json + "]}", "test object"));
    return w().spawn(descs_.back().front(), at);
  }
  static float z_of(const qe::GameObject* o) { return o->transform().position().z; }
  void frame() { w().frame(1.0f / 60.0f); }
};

}  // namespace quillane::testing
