// The colour theme of a visit to the run scene and the surfaces that wear it.
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "themes/color_manager.h"
#include "themes/color_manager1.h"
#include "themes/surface_colors.h"
#include "track_world.h"

namespace quillane::testing {
namespace {

// The tests load a small fixture scene, or make a single object from JSON, and compare the
// textures the renderers draw with the choices held by ColorManager1 and ColorManager. Those
// choices come from the world's shared random generator in a fixed order: the coin (0 or 1), the
// theme index (0 to 8), then the wall index (0 to 6). A seed therefore has to be set before the
// load, and surfaces are read after a frame has run.
class Theme : public TrackWorld {
 protected:
  void SetUp() override {
    TrackWorld::SetUp();
    // Makes the fixture scene number 0, the index that load() asks for.
    w().set_scene_catalogue({{0, "Theme", "tests/game/fixtures/theme_scene.json"}});
  }
  void load() {
    w().load_scene_now(0);
    frame();
  }
  // The path must name an object with a MeshRenderer, as neither lookup is checked. Results are
  // compared as pointers, so equal means the very same texture, not a similar one.
  std::shared_ptr<qe::Texture> shown(const std::string& path) {
    return w().find(path)->get_component<qe::MeshRenderer>()->drawn_material().main_texture;
  }
  std::shared_ptr<qe::Texture> image(const std::string& name) { return w().assets().find<qe::Texture>(name); }
  ColorManager1& theme() { return *ColorManager1::Instance; }
};

// The outcome wanted from the first two draws: `number` is the coin and `k` the theme index.
struct Draw {
  int number, k;
};
class ThemeDraw : public Theme, public ::testing::WithParamInterface<Draw> {};

TEST_P(ThemeDraw, OneIndexForBothImagesAndACoinFlipForTheObstacles) {
  const Draw d = GetParam();
  // Looks for a seed whose first two draws give the wanted pair. The order inside the condition
  // has to match the order in which ColorManager1 draws, and && keeps it so.
  w().random().seed(
      seed_where([d](qe::Random& r) { return r.range(0, 2) == d.number && r.range(0, 9) == d.k; }));
  load();
  EXPECT_EQ(theme().number, d.number);
  EXPECT_EQ(theme().theme(), d.k);
  const std::string k = std::to_string(d.k);
  EXPECT_EQ(theme().selectedImage->name, "theme_a_" + k);
  EXPECT_EQ(theme().selectedImage1->name, "theme_b_" + k);
  EXPECT_EQ(shown("Road"), image("theme_a_" + k));
  EXPECT_EQ(shown("Edge"), image("theme_b_" + k));
  // The obstacles wear the Color1 surfaces' image with 0, the Color2 surfaces' with 1.
  EXPECT_EQ(shown("Block"), d.number == 0 ? shown("Road") : shown("Edge"));
}

// Both sides of the coin with the first and last index, and one index from the middle.
INSTANTIATE_TEST_SUITE_P(Draws, ThemeDraw,
                         ::testing::Values(Draw{0, 0}, Draw{1, 0}, Draw{0, 8}, Draw{1, 8}, Draw{1, 4}));

TEST_F(Theme, SurfacesKeepTheirTilingAndTheirShader) {
  load();
  const qe::Material& road = w().find("Road")->get_component<qe::MeshRenderer>()->drawn_material();
  // The theme replaces the image only; a tiling of 2 by 31 has to survive it.
  EXPECT_EQ(road.texture_scale, qe::Vec2(2, 31));
  EXPECT_EQ(road.shader->name, "Lit");
  EXPECT_EQ(w().find("Block")->get_component<qe::MeshRenderer>()->drawn_material().shader->name, "Unlit");
}

TEST_F(Theme, ASurfaceSpawnedAMinuteLaterWearsTheThemeDrawnAtTheLoad) {
  load();
  const std::shared_ptr<qe::Texture> road = shown("Road");
  w().run_seconds(60);
  // A piece spawned from the template must take the theme already chosen, with no new draw. Its
  // renderer sits on the child "Surface".
  qe::GameObject* piece = w().spawn(qe::Template{w().find_template("Road")}, qe::Vec3(0, 0, 930));
  frame();
  EXPECT_EQ(piece->find("Surface")->get_component<qe::MeshRenderer>()->drawn_material().main_texture, road);
}

TEST_F(Theme, ObstaclesRedressEveryFrameWithOneMaterialPerRenderer) {
  load();
  frame();  // the frame after the load's first frame makes copies ahead, each with its material
  const size_t materials = qe::Material::live_count();
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(qe::Material::live_count(), materials) << "no material is made per frame (GameCon included)";
  // A change of the choice shows on the next frame.
  theme().number = 1 - theme().number;
  frame();
  EXPECT_EQ(shown("Block"), theme().number == 0 ? shown("Road") : shown("Edge"));
  ASSERT_TRUE(theme().GameCon);
  EXPECT_EQ(theme().GameCon->main_texture, shown("Edge"));
}

TEST_F(Theme, TheWallsGetOneDrawnImage) {
  // The seed only makes the run repeatable; the checks read the drawn index instead of expecting a
  // certain one.
  w().random().seed(5);
  load();
  ColorManager& walls = *ColorManager::Instance;
  ASSERT_TRUE(walls.drawn());
  EXPECT_GE(walls.drawn_index(), 0);
  EXPECT_LT(walls.drawn_index(), 7);
  EXPECT_EQ(shown("SideWall"), image("wall_" + std::to_string(walls.drawn_index())));
  EXPECT_EQ(w().log().count("Color change call"), 1u);
  // A wall block laid during the run wears the same image.
  qe::GameObject* block =
      w().spawn(qe::Template{w().find_template("WallRight_3")}, qe::Vec3(12.17283f, 2.82f, 4));
  frame();
  EXPECT_EQ(block->get_component<qe::MeshRenderer>()->drawn_material().main_texture, shown("SideWall"));
  // The block's child part has to be dressed along with the block itself.
  EXPECT_EQ(block->find("MerlonFront")->get_component<qe::MeshRenderer>()->drawn_material().main_texture,
            shown("SideWall"));
}

// A wall block made ahead of its spawn (a ready copy) finds its renderer when it is made: it wears the image
// as a fresh one does, and one whose renderer was replaced before its first frame dresses the one it has
// then.
TEST_F(Theme, WallBlocksMadeAheadWearTheDrawnImageOnTheRendererTheyHave) {
  load();
  const qe::Template wall{w().find_template("WallLeft_0")};
  w().spawn(wall, qe::Vec3(-12, 1.14f, 4));
  frame();  // it comes in and starts
  frame();  // a copy is made ahead for the next one
  ASSERT_GE(w().ready_copies(), 1u);
  qe::GameObject* ready = w().spawn(wall, qe::Vec3(-12, 1.14f, 8));
  frame();
  EXPECT_EQ(ready->get_component<qe::MeshRenderer>()->drawn_material().main_texture, shown("SideWall"));
  frame();
  ASSERT_GE(w().ready_copies(), 1u);
  qe::GameObject* changed = w().spawn(wall, qe::Vec3(-12, 1.14f, 12));
  changed->set_active(false);  // its first frame waits while it is hidden
  w().destroy(changed->get_component<qe::MeshRenderer>());
  qe::MeshRenderer* fresh = changed->add_component<qe::MeshRenderer>();
  frame();
  changed->set_active(true);
  frame();
  EXPECT_EQ(fresh->drawn_material().main_texture, shown("SideWall"));
}

TEST_F(Theme, AnEmptyWallListOnlyLogs) {
  // Marks the log before the object is made. Comparing the whole list from here on also proves
  // that no other line, such as a warning, was written.
  const uint64_t mark = w().log().next_seq();
  make(R"({"name": "W", "components": [{"type": "ColorManager", "shader": "Lit", "Wall": [],
          "texture": ["wall_0", "wall_1", "wall_2", "wall_3", "wall_4", "wall_5", "wall_6"]}]})");
  frame();
  EXPECT_EQ(w().log().since(mark), std::vector<std::string>({"Color change call"}));
}

TEST_F(Theme, EveryLoadDrawsTheThemeTheCoinAndTheWallsAnew) {
  const uint64_t seed = 77;
  w().random().seed(seed);
  // A second generator with the same seed foretells the draws. It is not seeded again for the
  // second visit, so one extra or missing draw during a load or its frame would shift all later
  // values and fail the test.
  qe::Random expect(seed);
  for (int visit = 0; visit < 2; ++visit) {
    load();
    SCOPED_TRACE(visit);
    EXPECT_EQ(theme().number, expect.range(0, 2));
    EXPECT_EQ(theme().theme(), expect.range(0, 9));
    EXPECT_EQ(ColorManager::Instance->drawn_index(), expect.range(0, 7));
  }
}

TEST_F(Theme, ShortImageListsAreNamedAndWrapped) {
  // The first comparison is true for any draw; it is there to use up the coin, so that the second
  // draw is the theme index.
  w().random().seed(seed_where([](qe::Random& r) { return r.range(0, 2) >= 0 && r.range(0, 9) == 7; }));
  make(R"({"name": "T", "components": [{"type": "ColorManager1", "shader": "Lit",
          "texture": ["theme_a_0", "theme_a_1", "theme_a_2"], "texture1": []}]})");
  // Index 7 wraps around the three images: 7 % 3 = 1.
  EXPECT_EQ(theme().selectedImage->name, "theme_a_1");
  EXPECT_EQ(theme().selectedImage1, nullptr);
  EXPECT_TRUE(w().log().contains("ColorManager1: texture holds 3 images, fewer than the 9 themes"));
  EXPECT_TRUE(w().log().contains("ColorManager1: texture1 holds no image: the surfaces stay plain"));
}

// The object is made without a scene load, so Color1 finds no theme. It must leave the white
// texture in place and write the log line.
TEST_F(Theme, WithNoThemeInTheSceneASurfaceKeepsItsLookAndSaysSo) {
  qe::GameObject* o =
      make(R"({"name": "Lone", "components": [{"type": "MeshRenderer", "mesh": "cube", "texture": "white"},
                                                            {"type": "Color1", "shader": "Lit"}]})");
  frame();
  EXPECT_EQ(o->get_component<qe::MeshRenderer>()->drawn_material().main_texture, image("white"));
  EXPECT_TRUE(w().log().contains("Color1: no ColorManager1 in the scene: the surface keeps its own look"));
}

}  // namespace
}  // namespace quillane::testing
