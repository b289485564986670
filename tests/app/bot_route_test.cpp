// The bot's way-finding on small courses: pads that throw the ball over walls, gaps in reach or out of it,
// and the flight it plans with.
#include <gtest/gtest.h>

#include "app/bot/course.h"
#include "app/bot/flight.h"
#include "app/bot/route.h"

namespace quillane::bot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

Box box(float x0, float x1, float y0, float y1, float z0, float z1) {
  return {qe::Vec3(x0, y0, z0), qe::Vec3(x1, y1, z1)};
}

// A course at top speed from z = 0, laid from what the bot would see.
struct Road {
  Sight sight;
  Course course;
  Router router;
  FlightModel model;
  RouteRules rules;
  Route plan(float x, int frames = 56) {
    lay(sight, 0, 110, 0, 110, frames, kFrame, course);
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

}  // namespace
}  // namespace quillane::bot
