/*
 * Checks who owns the material a renderer draws with and when another one comes into being. Tests
 * build a small world, give renderers materials through code or through JSON templates, then
 * compare addresses, fields and the number of live Material objects. Addresses tell a shared
 * material from a renderer's own, and the live count shows copies that linger. The template tests
 * write a file to a temporary folder, load it and spawn from it; one of them spawns the same set
 * twice, to compare copies made on demand with copies made ahead.
 */
#include <fstream>
#include <memory>
#include <string>

#include "render_test_support.h"

namespace qe {
namespace {

TEST(Material, RenewingEveryFrameKeepsTheMaterialCountFlat) {
  test::RenderWorld rw;
  GameObject* ball = rw.mesh_object("sphere", Vec3(0, 0, 5));
  auto* r = ball->get_component<MeshRenderer>();
  auto lit = builtin_shader("Lit");
  rw.world->run_frames(2);
  // Taken once the renderer already has the material that mesh_object gave it, so renewing has to
  // reuse that one or free it to keep the count level.
  const size_t before = Material::live_count();
  Material* first = &r->renew_material(lit);
  for (int i = 0; i < 1000; ++i) {
    Material& m = r->renew_material(lit);
    EXPECT_EQ(&m, first) << "frame " << i;
    // The values differ from one frame to the next, so the loop covers a material that really
    // changes: red runs through 0, 1/7 up to 6/7 and starts over at i = 7.
    m.color = Color(float(i % 7) / 7.0f, 0.5f, 0.5f, 1);
    m.texture_offset = Vec2(float(i) * 0.01f, 0);
    rw.world->frame(1.0f / 60.0f);
  }
  EXPECT_EQ(Material::live_count(), before);
  EXPECT_EQ(rw.renderer->stats().live_materials, before);
}

TEST(Material, RenewGivesAFreshMaterialOfTheShader) {
  test::RenderWorld rw;
  auto* r = rw.mesh_object("cube", Vec3(0))->get_component<MeshRenderer>();
  Material& m = r->material();
  m.main_texture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{1, 2, 3, 4});
  m.texture_offset = Vec2(0.3f, 0.1f);
  m.texture_scale = Vec2(2, 2);
  m.color = Color(1, 0, 0, 0.5f);
  Material& fresh = r->renew_material(builtin_shader("Unlit"));
  // The first test shows that renewing with an unchanged shader hands back the same object, so old
  // values could linger. Each field set above therefore has to be back at its default here.
  EXPECT_EQ(fresh.shader, builtin_shader("Unlit"));
  EXPECT_EQ(fresh.main_texture, nullptr);
  EXPECT_EQ(fresh.texture_offset, Vec2(0));
  EXPECT_EQ(fresh.texture_scale, Vec2(1));
  EXPECT_EQ(fresh.color, Color(1));
  EXPECT_EQ(&r->drawn_material(), &fresh);
}

TEST(Material, SharedMaterialIsCopiedOnceWhenTheRendererWantsItsOwn) {
  test::RenderWorld rw;
  auto shared = std::make_shared<Material>(builtin_shader("Unlit"));
  shared->color = Color(0, 1, 0, 1);
  auto* a = rw.mesh_object("cube", Vec3(0))->get_component<MeshRenderer>();
  auto* b = rw.mesh_object("cube", Vec3(2, 0, 0))->get_component<MeshRenderer>();
  a->set_shared_material(shared);
  b->set_shared_material(shared);
  // Until material() is asked for, the renderer draws the shared object itself, not an equal copy.
  EXPECT_EQ(&a->drawn_material(), shared.get());

  const size_t count = Material::live_count();
  a->material().color = Color(1, 0, 0, 1);  // a's own copy: b and the shared one keep green
  // The second call must return the copy made by the first. Copying the shared green again would
  // give (0, 1, 0.5, 1) instead of the (1, 0, 0.5, 1) expected below.
  a->material().color.b = 0.5f;
  EXPECT_EQ(Material::live_count(), count);
  EXPECT_EQ(a->drawn_material().color, Color(1, 0, 0.5f, 1));
  EXPECT_EQ(a->drawn_material().shader, builtin_shader("Unlit"));
  EXPECT_EQ(b->drawn_material().color, Color(0, 1, 0, 1));
  EXPECT_EQ(shared->color, Color(0, 1, 0, 1));
}

TEST(Material, CopiedObjectsDrawTheirOwnMaterial) {
  test::RenderWorld rw;
  GameObject* o = rw.mesh_object("cube", Vec3(0), Color(0.2f, 0.4f, 0.6f, 1));
  const size_t count = Material::live_count();
  GameObject* copy = rw.world->spawn_copy(o, Vec3(3, 0, 0));
  // One more and no other: the copied object gets a material of its own at once, before anything
  // asks to change it.
  EXPECT_EQ(Material::live_count(), count + 1);
  auto* rc = copy->get_component<MeshRenderer>();
  EXPECT_EQ(rc->drawn_material().color, Color(0.2f, 0.4f, 0.6f, 1));
  rc->material().color = Color(1);
  EXPECT_EQ(o->get_component<MeshRenderer>()->drawn_material().color, Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(rw.world->components<MeshRenderer>().size(), 2u);
  rw.world->destroy(copy);
  // A frame runs between destroy and the counts, so the checks hold for the state after that frame
  // and don't require the material to be gone the moment destroy returns.
  rw.world->frame(1.0f / 60.0f);
  EXPECT_EQ(Material::live_count(), count);
  EXPECT_EQ(rw.world->components<MeshRenderer>().size(), 1u);
}

// Templates of renderers set up by the scene's shortcuts: their own material (Painted, Plain), a shared
// material asset alone (Glassy) and with a colour over it (Tinted); `more` adds templates to the list.
struct MaterialScene {
  std::shared_ptr<Material> glass;
  std::shared_ptr<Texture> road;
};
// `more` goes in straight after the last template, so it has to begin with a comma. Each caller
// passes its own folder, which keeps one test's t.json from overwriting another's.
MaterialScene load_material_scene(test::RenderWorld& rw, const char* folder, const std::string& more = "") {
  MaterialScene m{std::make_shared<Material>(builtin_shader("Transparent")),
                  std::make_shared<Texture>(1, 1, std::vector<uint8_t>{9, 9, 9, 255})};
  m.glass->color = Color(1, 1, 1, 0.5f);
  // The JSON below refers to both assets by these names, so they are registered before the file is
  // loaded.
  rw.world->assets().add<Material>("Glass", m.glass);
  rw.world->assets().add<Texture>("road", m.road);
  const auto dir = test::temp_dir() / folder;
  std::filesystem::create_directories(dir);
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the file
  // is complete when it is loaded below.
  std::ofstream(dir / "t.json") << R"({"templates": [
    {"name": "Painted", "components": [{"type": "MeshRenderer", "mesh": "cube", "shader": "Unlit",
      "texture": "road", "color": [1, 0, 0, 1], "texture_scale": [4, 2]}]},
    {"name": "Glassy", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "Glass"}]},
    {"name": "Tinted", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "Glass",
      "color": [0, 0, 1, 0.5]}]},
    {"name": "Plain", "components": [{"type": "MeshRenderer", "mesh": "plane"}]})"
                                << more << "\n]}";
  rw.world->set_data_dir(dir.string());
  rw.world->load_template_file("t.json");
  return m;
}

// Scene data: the shortcuts make the renderer's own material, a material asset alone is shared as it is.
TEST(Material, SceneFieldsBuildTheMaterialAtAwake) {
  test::RenderWorld rw;
  const MaterialScene scene = load_material_scene(rw, "material_scene");
  const std::shared_ptr<Material>& shared = scene.glass;
  const std::shared_ptr<Texture>& tex = scene.road;
  auto spawn = [&](const char* name) {
    return rw.world->spawn(*rw.world->find_template(name), Vec3(0))->get_component<MeshRenderer>();
  };

  // No frame is run in this test, so the material has to be ready by the time spawn returns.
  const Material& painted = spawn("Painted")->drawn_material();
  EXPECT_EQ(painted.shader, builtin_shader("Unlit"));
  EXPECT_EQ(painted.main_texture, tex);
  EXPECT_EQ(painted.color, Color(1, 0, 0, 1));
  EXPECT_EQ(painted.texture_scale, Vec2(4, 2));

  EXPECT_EQ(&spawn("Glassy")->drawn_material(), shared.get());

  const Material& tinted = spawn("Tinted")->drawn_material();
  EXPECT_NE(&tinted, shared.get());
  EXPECT_EQ(tinted.shader, builtin_shader("Transparent"));
  // The template's colour replaces the asset's and is not multiplied with it: multiplying by the
  // glass's (1, 1, 1, 0.5) would leave an alpha of 0.25.
  EXPECT_EQ(tinted.color, Color(0, 0, 1, 0.5f));

  const Material& plain = spawn("Plain")->drawn_material();
  EXPECT_EQ(plain.effective_shader().name, "Lit");
  EXPECT_EQ(plain.color, Color(1));
}

// Paints its first child's renderer in its creation step, which runs before the child's.
struct Repaint : Component {
  void awake() override { game_object().child(0)->get_component<MeshRenderer>()->color = Color(1, 0, 0, 1); }
};

// Copies made ahead build their materials when they are made; what they draw once spawned is what fresh
// copies draw, also when a creation step before the renderer's changes its fields.
TEST(Material, ReadyCopiesDrawWhatFreshCopiesDraw) {
  test::RenderWorld rw;
  rw.reg.add<Repaint>("Repaint");
  const MaterialScene scene = load_material_scene(rw, "ready_material_scene", R"(,
    {"name": "Repainted", "components": [{"type": "Repaint"}], "children": [
      {"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "cube"}]}]})");
  const std::shared_ptr<Material>& shared = scene.glass;
  const std::shared_ptr<Texture>& tex = scene.road;
  // What one spawn draws, reduced to comparable values. Shader and texture compare by address, and
  // `shared` records whether the glass asset itself is drawn.
  struct Drawn {
    const Shader* shader;
    const Texture* texture;
    Vec2 scale;
    Color color;
    bool shared;
    bool operator==(const Drawn&) const = default;
  };
  size_t ready_left = 0;
  auto spawn_all = [&] {
    std::vector<Drawn> drawn;
    for (const char* name : {"Painted", "Glassy", "Tinted", "Plain", "Repainted"})
      for (int i = 0; i < 2; ++i) {
        GameObject* o = rw.world->spawn(*rw.world->find_template(name), Vec3(float(i), 0, 0));
        // Searches the children too, because the renderer of "Repainted" sits on its child "Wall".
        auto* r = o->get_component_in_children<MeshRenderer>();
        const Material& m = r->drawn_material();
        drawn.push_back(
            {&m.effective_shader(), m.main_texture.get(), m.texture_scale, m.color, &m == shared.get()});
      }
    // Read before the frame below, which could top the ready copies up again and hide how many
    // were taken.
    ready_left = rw.world->ready_copies();
    rw.world->frame(1.0f / 60.0f);
    return drawn;
  };
  const std::vector<Drawn> fresh = spawn_all();
  rw.world->run_frames(3);
  // Five templates with three copies each make 15. The next spawn_all takes two of each, 10 in
  // all, which leaves the 5 checked below.
  EXPECT_EQ(rw.world->ready_copies(), 15u) << "two of each template taken in a frame: three kept ready";
  const std::vector<Drawn> ready = spawn_all();
  EXPECT_EQ(ready_left, 5u) << "every spawn took a ready copy";
  EXPECT_TRUE(ready == fresh);
  // Two entries per template in the order of the name list: 0 is the first Painted, 2 the first
  // Glassy and 8 the first Repainted.
  EXPECT_TRUE(ready[2].shared) << "a shared material alone is drawn as it is";
  EXPECT_EQ(ready[8].color, Color(1, 0, 0, 1)) << "painted in the creation step before the renderer's";
  EXPECT_EQ(ready[0].texture, tex.get());
}

TEST(Material, ASceneNamingAnUnknownMeshIsRejected) {
  test::RenderWorld rw;
  const auto dir = test::temp_dir() / "bad_mesh_scene";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "t.json")
      << R"({"templates": [{"name": "Bad", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}]})";
  rw.world->set_data_dir(dir.string());
  try {
    rw.world->load_template_file("t.json");  // a template is checked as its file loads, not at its first copy
    // Reached only if loading throws nothing; it fails the test and returns from it.
    FAIL() << "expected a SceneError";
  } catch (const SceneError& e) {
    // The message has to contain the unknown mesh's name, so that whoever wrote the scene can find
    // the entry.
    EXPECT_NE(std::string(e.what()).find("teapot"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qe
