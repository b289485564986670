#pragma once
// A small world with the render module registered, and helpers to put meshes into it.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"
#include "platform/render/renderer.h"

namespace qe::test {

struct RenderWorld {
  explicit RenderWorld(bool with_gl = false) {
    register_render_types(reg);
    world = std::make_unique<World>(reg);
    register_render_assets(world->assets());
    renderer = world->add_subsystem(std::make_unique<Renderer>(with_gl));
  }
  ~RenderWorld() { world.reset(); }

  GameObject* mesh_object(const std::string& mesh, Vec3 pos, Color color = Color(1),
                          const std::string& shader = "Lit") {
    GameObject* o = world->create_object(mesh);
    o->transform().set_position(pos);
    auto* r = o->add_component<MeshRenderer>();
    r->mesh = world->assets().find<Mesh>(mesh);
    r->renew_material(builtin_shader(shader)).color = color;
    return o;
  }
  // A camera at `pos` looking along +z.
  Camera* camera(Vec3 pos = Vec3(0), Color clear = Color(0, 0, 0, 1)) {
    GameObject* o = world->create_object("Main Camera");
    o->transform().set_position(pos);
    auto* c = o->add_component<Camera>();
    c->clear_color = clear;
    c->fog_start = 1000;
    c->fog_end = 0;  // no fog
    return c;
  }

  Registry reg;
  std::unique_ptr<World> world;
  Renderer* renderer = nullptr;
};

inline std::filesystem::path temp_dir() {
  const char* d = std::getenv("TEST_TMPDIR");
  std::filesystem::path p = d ? d : std::filesystem::temp_directory_path() / "render_test";
  std::filesystem::create_directories(p);
  return p;
}

// A UI quad square to the screen: `at` its bottom-left corner in window pixels.
inline UiQuad ui_quad(Vec2 at, Vec2 size, Color c, const Texture* t = nullptr) {
  UiQuad q;
  q.texture = t;
  q.p0 = at;
  q.p1 = at + Vec2(size.x, 0);
  q.p2 = at + size;
  q.p3 = at + Vec2(0, size.y);
  q.color = c;
  return q;
}

}  // namespace qe::test
