// How the run looks to a player: deadly parts that stand out in every theme, measured from the materials the
// real scene draws with the generated images.
#include <algorithm>

#include "game_fixture.h"
#include "platform/render/luminance.h"
#include "platform/render/mesh_renderer.h"
#include "themes/color_manager.h"
#include "themes/color_manager1.h"
#include "themes/surface_colors.h"

namespace quillane::testing {
namespace {

class Look : public GameTest {
 protected:
  void SetUp() override {
    plain_road = false;
    boot();
    seconds(0.2);
  }
  static float luminance_of(const qe::MeshRenderer& r) {
    const qe::Material& m = r.drawn_material();
    return qe::mean_luminance(m.main_texture.get(), m.color);
  }
};

TEST_F(Look, DeadlyPartsStandOutFromTheRoadAndTheWallsInEveryThemeAndCoinFlip) {
  ColorManager1& theme = *ColorManager1::Instance;
  const ColorManager& walls = *ColorManager::Instance;
  ASSERT_EQ(walls.texture.size(), 7u);
  for (int k = 0; k < ColorManager1::kThemes; ++k)
    for (int number = 0; number < 2; ++number) {
      SCOPED_TRACE("theme " + std::to_string(k) + ", coin " + std::to_string(number));
      theme.selectedImage = theme.texture[size_t(k)];
      theme.selectedImage1 = theme.texture1[size_t(k)];
      theme.number = number;
      frames(1);
      const float road = qe::mean_luminance(theme.selectedImage->texture.get());
      // Bodies and bands of every deadly part in the scene (the opening rows and their small cubes).
      int bodies = 0, bands = 0;
      float darkest_pattern = 1, lightest_pattern = 0;
      for (qe::MeshRenderer* r : w().components<qe::MeshRenderer>()) {
        const bool body = r->get_component<OPsticlescolor>() != nullptr;
        const bool band = r->get_component<HazardBand>() != nullptr;
        if (!body && !band) continue;
        (body ? bodies : bands)++;
        const float l = luminance_of(*r);
        EXPECT_GE(qe::contrast_ratio(l, road), 3.0f) << r->game_object().path();
        for (const auto& wall : walls.texture)
          EXPECT_GE(qe::contrast_ratio(l, qe::mean_luminance(wall.get())), 3.0f)
              << r->game_object().path() << " against " << wall->name();
        if (band) {
          // The stripes themselves differ in brightness, not just in hue.
          const qe::Color tint = r->drawn_material().color;
          darkest_pattern = std::min(darkest_pattern, qe::relative_luminance(tint * 0.16f));
          lightest_pattern = std::max(lightest_pattern, qe::relative_luminance(tint));
        }
      }
      EXPECT_GT(bodies, 5);
      EXPECT_GT(bands, 5);
      EXPECT_GE(qe::contrast_ratio(darkest_pattern, lightest_pattern), 2.0f) << "the band's stripes";
    }
}

}  // namespace
}  // namespace quillane::testing
