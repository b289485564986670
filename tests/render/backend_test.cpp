#include "platform/backend/backend.h"
#include "platform/backend/finger_map.h"
#include "render_test_support.h"

namespace qe {
namespace {

TEST(FingerMap, NumbersFollowTheOrderFingersWentDownAndAreReused) {
  FingerMap m;
  EXPECT_EQ(m.press({1, 100}), 0);
  EXPECT_EQ(m.press({1, 7}), 1);
  EXPECT_EQ(m.press({-1, -1}), 2);  // the mouse
  EXPECT_EQ(m.press({1, 100}), 0) << "a finger already down keeps its number";
  EXPECT_EQ(m.release({1, 100}), 0);
  EXPECT_EQ(m.find({1, 100}), -1);
  EXPECT_EQ(m.find({1, 7}), 1) << "the others keep theirs";
  EXPECT_EQ(m.press({2, 100}), 0) << "the lowest free number goes to the next finger";
  EXPECT_EQ(m.release({9, 9}), -1);
  EXPECT_EQ(m.size(), 3u);
}

TEST(HeadlessBackend, WithoutOffscreenThereIsNoGlAndTheRendererRunsNull) {
  auto b = make_headless_backend(false);
  BackendConfig c;
  c.width = 300;
  c.height = 500;
  ASSERT_TRUE(b->init(c));
  EXPECT_FALSE(b->has_gl());
  EXPECT_EQ(b->drawable_size(), glm::ivec2(300, 500));
  test::RenderWorld rw(b->has_gl());
  EXPECT_FALSE(rw.renderer->has_gl());
  EXPECT_TRUE(b->poll(rw.world->input()));
  EXPECT_EQ(rw.world->input().screen_width(), 300);
  EXPECT_EQ(rw.world->input().screen_height(), 500);
  auto os = b->make_os();
  os->open_url("https://example.invalid/");
  EXPECT_EQ(os->opened_urls().size(), 1u);
  const double t0 = b->wall_seconds();
  EXPECT_GE(b->wall_seconds(), t0);
}

}  // namespace
}  // namespace qe
