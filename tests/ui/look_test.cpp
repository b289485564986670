// A small test screen (a rounded panel, a title, two buttons, a list), drawn on the CPU from the UI's draw
// list and written to ui_test_screen.png in the build folder to be looked at; the checks below catch what
// would look broken: missing or misplaced panels, unreadable text, list rows leaking out of the list.
#include <algorithm>

#include "test_screen.h"
#include "ui_raster.h"

#if __has_include("platform/render/renderer.h")
#include "platform/render/renderer.h"
#define QE_UI_TEST_HAS_RENDERER 1
#else
#define QE_UI_TEST_HAS_RENDERER 0
#endif

namespace {

using namespace uitest;
using qe::Color;

bool near(Color a, Color b, float tol = 0.03f) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tol) return false;
  return true;
}

TEST(Look, TheTestScreenDrawsWhatItShould) {
  UiWorld u(540, 960);
  TestScreen s(u);
  u.frame();
  const Color sky(0.55f, 0.8f, 0.95f, 1);
  const RasterImage img = rasterize(s.u.ui().draw_list(), 540, 960, sky);
  EXPECT_TRUE(write_png(img, std::filesystem::path(QE_UI_TEST_OUTPUT) / "ui_test_screen.png"));

  auto centre = [&](GameObject* o) {
    const Vec2 c = s.u.center_of(o);
    return std::pair<int, int>(int(c.x), int(c.y));
  };
  auto [px, py] = centre(s.panel);
  EXPECT_TRUE(near(img.at(px, py), Color(1))) << "the panel is white";
  // The panel's rounded corner shows the sky; a little inside it is panel again.
  EXPECT_TRUE(near(img.at(31, 60 + 0), sky)) << "the panel's corner is round";
  EXPECT_TRUE(near(img.at(60, 100), Color(1)));
  // The play button: its colour away from the label, and white letters on it.
  auto r = *s.u.ui().screen_rect(s.play);
  EXPECT_TRUE(near(img.at(int(r.x + 30), int(r.y + r.w * 0.5f)), Color(0.2f, 0.62f, 0.95f, 1)));
  int white = 0;
  for (int x = int(r.x); x < int(r.x + r.z); ++x)
    if (near(img.at(x, int(r.y + r.w * 0.5f)), Color(1), 0.1f)) ++white;
  EXPECT_GT(white, 20) << "the label's letters cross the middle of the button";
  // The disabled shop button is faded toward the panel's white.
  auto sr = *s.u.ui().screen_rect(s.shop);
  const Color faded = img.at(int(sr.x + 30), int(sr.y + sr.w * 0.5f));
  EXPECT_GT(faded.b, 0.5f);
  EXPECT_FALSE(near(faded, Color(0.98f, 0.62f, 0.2f, 1), 0.1f));
  // The title is dark ink on the panel.
  auto tr = *s.u.ui().screen_rect(s.title);
  int ink = 0;
  for (int x = int(tr.x); x < int(tr.x + tr.z); ++x)
    if (img.at(x, int(tr.y + tr.w * 0.5f)).r < 0.4f) ++ink;
  EXPECT_GT(ink, 30);
  // Nothing of the list's rows is drawn below the list.
  auto lr = *s.u.ui().screen_rect(s.list);
  for (int y = 0; y < int(lr.y) - 1; ++y)
    EXPECT_FALSE(near(img.at(int(lr.x + lr.z * 0.5f), y), Color(0.84f, 0.9f, 1, 1), 0.01f)) << y;
}

}  // namespace

#if QE_UI_TEST_HAS_RENDERER
namespace {

TEST(Look, TheRendererReceivesTheQuadsEveryFrame) {
  uitest::UiWorld u(540, 960);
  auto* renderer = u.world().add_subsystem(std::make_unique<qe::Renderer>(false));  // null mode: counts only
  uitest::TestScreen s(u);
  for (int i = 0; i < 3; ++i) {
    u.frame();
    EXPECT_EQ(renderer->stats().ui_quads, int(u.ui().draw_list().quads.size()));
  }
  EXPECT_GT(renderer->stats().ui_quads, 50);
}

}  // namespace
#endif
