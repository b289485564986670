// An app start draws behind its loading overlay what the first frames would otherwise draw for the first
// time: the pictures the player sees stay what they are, and the frame that lifts the overlay finds the
// home screen's textures already uploaded.
#include <vector>

#include "game_fixture.h"
#include "platform/render/renderer.h"

namespace quillane::testing {
namespace {

class StartFrames : public GameTest {
 protected:
  void SetUp() override {
    render = true;
    boot();
    if (!app->renderer() || !app->renderer()->has_gl()) GTEST_SKIP() << "no offscreen GL context here";
  }
  std::vector<uint8_t> pixels() {
    std::vector<uint8_t> px;
    int width = 0, height = 0;
    EXPECT_TRUE(app->renderer()->read_pixels(px, width, height));
    return px;
  }
  int gpu_textures() { return app->renderer()->stats().gpu_textures; }
};

TEST_F(StartFrames, TheOverlayFramesShowOnlyTheOverlayWhileWhatItHidesIsDrawnOffTheRecord) {
  ASSERT_TRUE(shown("Canvas/Loading"));
  frames(1);
  const int after_first = gpu_textures();
  std::vector<std::vector<uint8_t>> shots;
  for (int i = 0; i < 20; ++i) {
    frames(1);
    shots.push_back(pixels());
  }
  ASSERT_TRUE(shown("Canvas/Loading"));
  // Every frame while the hidden screen was drawn in slices looks like the one after the last slice.
  for (size_t i = 0; i + 1 < shots.size(); ++i) EXPECT_TRUE(shots[i] == shots.back()) << "frame " << i + 2;
  // The road, the walls and the start panel were drawn: their textures are on the GPU.
  EXPECT_GT(gpu_textures(), after_first);
}

TEST_F(StartFrames, TheFrameThatLiftsTheOverlayUploadsNoTextureOfTheScreenItHid) {
  // The frame whose timed call hides the overlay draws the screen it hid.
  int before_lift = gpu_textures(), frames_run = 0;
  while (shown("Canvas/Loading") && frames_run++ < 120) {
    before_lift = gpu_textures();
    frames(1);
  }
  ASSERT_FALSE(shown("Canvas/Loading"));
  EXPECT_GT(app->renderer()->stats().instances, 0) << "the lift frame draws the home screen";
  EXPECT_EQ(gpu_textures(), before_lift);
}

}  // namespace
}  // namespace quillane::testing
