#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/finger_map.h"
#include "platform/backend/frame_pacer.h"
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

// A fake monotonic clock: the game's work, the display's vsync and the pacer's sleeps all move it on.
struct PacedWindow {
  double t = 0;
  double vsync_hz = 0;         // the display's rate when presents block; 0: they return at once
  std::vector<double> starts;  // when each frame began
  FramePacer pacer{60, [this] { return t; }, [this](double s) { t += s; }};
  // Runs frames whose work takes `work(i)` seconds until the clock reaches `seconds`.
  void run(double seconds, const std::function<double(int)>& work) {
    for (int i = 0; t < seconds; ++i) {
      starts.push_back(t);
      t += work(i);
      if (vsync_hz > 0) t = (std::floor(t * vsync_hz + 1e-9) + 1) / vsync_hz;  // waits for the next blank
      pacer.presented();
    }
  }
  // Frames begun in the last five seconds of a ten-second run, once the pacer has settled.
  long settled_frames() const {
    return std::count_if(starts.begin(), starts.end(), [](double s) { return s >= 5.0; });
  }
};

TEST(FramePacer, HoldsSixtyFramesASecondWhateverTheDisplay) {
  struct Case {
    const char* what;
    double vsync_hz;
    bool expect_vsync;
    double work;
    long frames;  // in five seconds
    bool limiting;
  };
  for (Case c : {Case{"no vsync, light frames", 0, false, 0.002, 300, true},
                 Case{"vsync at 60 Hz", 60, true, 0.004, 300, false},
                 Case{"vsync that does not wait", 0, true, 0.002, 300, true},
                 Case{"vsync at 120 Hz", 120, true, 0.002, 300, true},
                 Case{"vsync at 144 Hz under the limiter", 144, false, 0.003, 300, true},
                 Case{"vsync at 60 Hz, frames slower than that", 60, true, 0.02, 150, false},
                 Case{"no vsync, frames slower than the rate", 0, false, 0.025, 200, true}}) {
    PacedWindow win;
    win.vsync_hz = c.vsync_hz;
    win.pacer.expect_vsync(c.expect_vsync);
    win.run(10.0, [&](int) { return c.work; });
    EXPECT_NEAR(double(win.settled_frames()), double(c.frames), 1.0) << c.what;
    EXPECT_EQ(win.pacer.limiting(), c.limiting) << c.what;
  }
}

// A frame a little late is made up by the next one; a long stall starts the grid anew instead of rushing.
TEST(FramePacer, MakesUpSmallSlipsButDoesNotRushAfterAStall) {
  PacedWindow win;
  win.pacer.expect_vsync(false);
  win.run(10.0, [](int i) { return i % 2 ? 0.020 : 0.005; });
  EXPECT_NEAR(double(win.settled_frames()), 300, 1.0) << "12.5 ms on average keeps the rate";
  PacedWindow stalled;
  stalled.pacer.expect_vsync(false);
  stalled.run(2.0, [](int i) { return i == 30 ? 0.5 : 0.002; });
  ASSERT_GT(stalled.starts.size(), 33u);
  EXPECT_NEAR(stalled.starts[31] - stalled.starts[30], 0.5, 1e-9) << "the next frame starts at once";
  EXPECT_NEAR(stalled.starts[32] - stalled.starts[31], 1.0 / 60, 1e-9) << "and the one after keeps the rate";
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
