// The autoplay bot on the plain road: the flight it plans with is the one the physics flies, it takes a pad
// off its line to clear a wall across the road, and without the pad its crash there has no way through.
#include "app/autoplay.h"
#include "app/bot/flight.h"
#include "game_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "run/move_ment.h"

namespace quillane::testing {
namespace {

class BotTest : public GameTest {
 protected:
  void block(const char* name, const char* tag, qe::Vec3 at, qe::Vec3 size) {
    qe::GameObject* o = w().create_object(name);
    o->set_tag(tag);
    o->transform().set_position(at);
    auto* c = o->add_component<qe::BoxCollider>();
    c->size = size;
    c->center = qe::Vec3(0, size.y * 0.5f, 0);
  }
  float ball_y() { return MoveMent::Instance->transform().position().y; }
  float ball_vy() { return MoveMent::Instance->Rigid->velocity().y; }
};

TEST_F(BotTest, TheFlightItPlansWithIsTheOneThePhysicsFlies) {
  boot();
  start_run();
  seconds(8);  // at top speed
  block("Pad", "Jump", qe::Vec3(0, 0, MoveMent::Instance->transform().position().z + 20),
        qe::Vec3(5, 0.1f, 4));
  int waited = 0;
  while (ball_vy() < MoveMent::kJumpKick * 0.5f && waited++ < 60) frames(1);
  ASSERT_LT(waited, 60) << "the pad threw the ball";
  const bot::FlightModel model;
  const bool early = ball_y() > 0.7f;  // the touch came at the frame's first step
  bot::Flight f = model.thrown(early);
  EXPECT_NEAR(ball_y(), f.y, 0.1f);
  EXPECT_NEAR(ball_vy(), f.vy, 0.5f);
  int frame = 0;
  for (; f.airborne() && frame < 60; ++frame) {
    model.advance(f);
    frames(1);
    EXPECT_NEAR(ball_y(), f.y, 0.15f) << "frame " << frame << " of the flight";
  }
  EXPECT_GT(frame, 20);
  EXPECT_NEAR(ball_y(), bot::kRestHeight, 0.05f) << "landed with the model";
}

struct Wall {
  bool pad;
  bool through;  // the bot gets past it
};

class BotWallTest : public BotTest, public ::testing::WithParamInterface<Wall> {};

TEST_P(BotWallTest, APadOffTheBallsLineIsTheWayOverAWallAcrossTheRoad) {
  const Wall c = GetParam();
  boot();
  // On the plain road's last piece, where the ball runs at top speed.
  if (c.pad) block("Pad", "Jump", qe::Vec3(6, 0, 700), qe::Vec3(5, 0.1f, 4));
  block("Wall", "Finish", qe::Vec3(0, 0, 727), qe::Vec3(20.8f, 2.5f, 2));
  std::FILE* quiet = std::fopen("/dev/null", "w");
  Autoplay bot(*app, 1, 40, quiet);
  while (bot.before_frame() && MoveMent::Instance->transform().position().z < 760) {
    app->frame(1.0f / 60.0f);
    bot.after_frame();
  }
  std::fclose(quiet);
  if (c.through) {
    EXPECT_TRUE(bot.runs().empty()) << "crashed into " << bot.runs()[0].hazard.name;
    return;
  }
  ASSERT_EQ(bot.runs().size(), 1u);
  const Autoplay::Run& r = bot.runs()[0];
  EXPECT_EQ(r.hazard.name, "Wall");
  EXPECT_TRUE(r.judged);
  EXPECT_FALSE(r.way_through);
  EXPECT_NEAR(r.distance, 726.5f, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Bot, BotWallTest, ::testing::Values(Wall{true, true}, Wall{false, false}));

// A hard landing can leave the ball's body running on along the road at a few units a second of its own, on
// top of the ball's speed: the bot must lay the road ahead at the pace the ball really covers it, or it
// crosses from one wall's open side to the next's a few frames too late.
TEST_F(BotTest, TheBallsOwnPaceAlongTheRoadIsThePaceItPlansWith) {
  boot();
  // Right open, then left open, 35 apart (the crossing a quick thumb makes in time), at top speed.
  block("Wall0", "Finish", qe::Vec3(-3.7f, 0, 690), qe::Vec3(13.4f, 2, 2));
  block("Wall1", "Finish", qe::Vec3(3.7f, 0, 725), qe::Vec3(13.4f, 2, 2));
  std::FILE* quiet = std::fopen("/dev/null", "w");
  Autoplay bot(*app, 1, 40, quiet);
  bool pushed = false;
  while (bot.before_frame() && MoveMent::Instance->transform().position().z < 760) {
    qe::Rigidbody* body = MoveMent::Instance->Rigid.get();
    if (!pushed && MoveMent::Instance->transform().position().z > 600) {
      body->set_velocity(body->velocity() + qe::Vec3(0, 0, 15));
      pushed = true;
    }
    app->frame(1.0f / 60.0f);
    bot.after_frame();
  }
  std::fclose(quiet);
  ASSERT_TRUE(pushed);
  EXPECT_TRUE(bot.runs().empty()) << "crashed into " << bot.runs()[0].hazard.name;
}

}  // namespace
}  // namespace quillane::testing
