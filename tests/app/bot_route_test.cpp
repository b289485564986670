// The bot's way-finding on small courses: pads that throw the ball over walls, gaps within a thumb's reach or
// out of it, sliders, and the fairness check's reading of the road as it was.
#include <gtest/gtest.h>

#include "app/bot/course.h"
#include "app/bot/fairness.h"
#include "app/bot/flight.h"
#include "app/bot/route.h"

namespace quillane::bot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTop = 110;  // units/s

Box box(float x0, float x1, float y0, float y1, float z0, float z1) {
  return {qe::Vec3(x0, y0, z0), qe::Vec3(x1, y1, z1)};
}
Box wall(float z) {
  return box(-10.4f, 10.4f, 0, 2.5f, z, z + 2);
}
Box pad(float x, float z) {
  return box(x - 2.5f, x + 2.5f, 0, 0.1f, z, z + 4);
}

// A course at top speed from z = 0, laid from what the bot would see.
struct Road {
  Sight sight;
  Course course;
  Router router;
  FlightModel model;
  RouteRules rules;
  Route plan(float x, int frames = 56) {
    lay(sight, 0, kTop, 0, kTop, frames, kFrame, course);
    RouteStart s;
    s.x = x;
    return router.plan(course, s, rules, model);
  }
};

TEST(BotRoute, APadThrowsTheBallOverAWallAcrossTheRoad) {
  Road r;
  r.sight.pads.push_back(box(4.5f, 9.5f, 0.03f, 0.13f, 20, 24));
  r.sight.deadly.push_back(box(-10.4f, 10.4f, 0, 2.8f, 46, 49));
  EXPECT_TRUE(r.plan(-5).through) << "from the far side, over the pad";
  r.sight.pads.clear();
  EXPECT_FALSE(r.plan(-5).through);
}

TEST(BotRoute, AWallTooCloseBehindItsPadIsHitOnTheWayUp) {
  Road r;
  r.sight.pads.push_back(pad(0, 20));
  r.sight.deadly.push_back(wall(27));
  EXPECT_FALSE(r.plan(0).through);
}

// Out of an arch straight onto a pad beside it: the line across the pad's edge is crossed, not stopped at.
TEST(BotRoute, TheBallLeavesAnArchSidewaysOntoAPad) {
  Road r;
  r.sight.deadly.push_back(box(-10.4f, -3, 0, 4, 4.4f, 6.4f));
  r.sight.deadly.push_back(box(3, 10.4f, 0, 4, 4.4f, 6.4f));
  r.sight.deadly.push_back(box(-3, 3, 2.8f, 3.8f, 4.4f, 6.4f));
  r.sight.pads.push_back(box(-8.5f, -3.5f, 0.03f, 0.13f, 9.5f, 13.5f));
  r.sight.deadly.push_back(box(-10.4f, 10.4f, 0, 3.44f, 32.2f, 34.2f));
  EXPECT_TRUE(r.plan(-0.25f).through);
}

// A ball already thrown flies on over what it would hit on the road.
TEST(BotRoute, TheBallsOwnFlightCarriesItOver) {
  Road r;
  r.sight.deadly.push_back(wall(10));
  lay(r.sight, 0, kTop, 0, kTop, 56, kFrame, r.course);
  RouteStart s;
  s.flight = r.model.thrown();
  EXPECT_TRUE(r.router.plan(r.course, s, r.rules, r.model).through);
  s.flight = Flight{};
  EXPECT_FALSE(r.router.plan(r.course, s, r.rules, r.model).through);
}

TEST(BotRoute, ASliderTurnsAtItsBoundAndComesBack) {
  struct Case {
    Slide slide;
    int frames;
    float lo, hi;
  };
  const Case cases[] = {
      {{0, 0, 10, 10, 7, true}, 30, 5, 5},     // steady, no turn
      {{0, 6.95f, 10, 10, 7, true}, 2, 0, 0},  // past the bound, turned, back
      {{0, -6.9f, 10, 10, 7, false}, 3, 0.17f, 0.17f},
      {{0, 0, 4, 6, 5, true}, 30, 2, 3},  // drawn speeds: anywhere between the slow and the fast
  };
  for (const Case& c : cases) {
    float lo, hi;
    c.slide.offsets(c.frames, kFrame, lo, hi);
    EXPECT_NEAR(lo, c.lo, 0.06f) << c.slide.x << " after " << c.frames;
    EXPECT_NEAR(hi, c.hi, 0.06f) << c.slide.x << " after " << c.frames;
  }
}

// The fairness check on a recorded road: a wall with a gap far to the side of the ball, the crash 1.5 s on.
struct Record {
  Fairness fairness{kFrame};
  FlightModel model;
  // Records `frames` frames from z = 0 with the ball at x, each frame's sight from `at(frame)`.
  template <class Sees>
  void run(float x, int frames, Sees at) {
    for (int k = 0; k < frames; ++k) {
      Sight s;
      at(k, s);
      fairness.record(qe::Vec3(x, kRestHeight, kTop * kFrame * float(k)), Flight{}, kTop, s);
    }
  }
};

TEST(BotFairness, AWayThroughIsOneAThumbAtTheGivenSpeedCouldTake) {
  struct Case {
    float pixels_per_second;
    bool through;
  };
  // The gap is 15 units across from the ball, 1.3 s away: 0.2 units a frame at least.
  for (Case c : {Case{3000, true}, Case{300, true}, Case{200, false}}) {
    Record r;
    r.run(-8, 100, [](int, Sight& s) {
      s.deadly.push_back(box(-10.4f, 5.5f, 0, 2, 145, 147));
      s.deadly.push_back(box(8.5f, 10.4f, 0, 2, 145, 147));
    });
    EXPECT_EQ(r.fairness.way_through(80, c.pixels_per_second, 0.045f, r.model), c.through)
        << c.pixels_per_second << " pixels a second";
  }
}

// Sliders are read where they were in each frame, not where they stood when the thumb took over.
TEST(BotFairness, ASliderThatClosedTheGapLeavesNoWay) {
  Record r;
  r.run(0, 100, [](int k, Sight& s) {
    s.deadly.push_back(box(-10.4f, -2, 0, 2, 145, 147));
    s.deadly.push_back(box(2, 10.4f, 0, 2, 145, 147));
    const float x = std::min(0.0f, -6 + 10 * kFrame * float(k));  // slides into the gap and stops there
    s.deadly.push_back(box(x - 1, x + 1, 0, 2, 144, 148));
  });
  EXPECT_FALSE(r.fairness.way_through(80, 3000, 0.045f, r.model));
}

}  // namespace
}  // namespace quillane::bot
