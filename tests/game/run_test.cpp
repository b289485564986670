// The run: the two ways into the home scene, the speed ramp, one ball, jumps, steering, the skin, the camera
// and its followers, the run's music.
#include <gtest/gtest.h>

#include "audio/audio_fade_out.h"
#include "audio/audio_manager.h"
#include "economy/profile.h"
#include "game_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "run/camara_movement.h"
#include "run/followers.h"
#include "run/move_ment.h"
#include "run/ui_manager.h"

namespace quillane::testing {
namespace {

class RunTest : public GameTest {};

TEST_F(RunTest, FreshStartShowsZerosPlaysMenuMusicAndLiftsTheOverlayAfterOneSecond) {
  boot();
  EXPECT_TRUE(shown("Canvas/Loading")) << "the overlay is up from the scene's creation";
  frames(1);
  EXPECT_EQ(label(w(), "Canvas/StartPanal/Best/Value"), "0");
  EXPECT_EQ(label(w(), "Canvas/StartPanal/Gems/Value"), "0");
  EXPECT_TRUE(shown("Canvas/StartPanal"));
  EXPECT_TRUE(source_playing(w(), "MenuMusic"));
  EXPECT_TRUE(Audio_Manager::AudioIsPlay);
  EXPECT_TRUE(w().log().contains("HeyCall"));
  EXPECT_EQ(w().os().screen_sleep_timeout(), -1);
  // The frame already run plus 0.95 s makes about 0.97 s, and the 0.1 s after it about 1.07 s, so
  // the two overlay checks stand just before and just after the one-second mark.
  seconds(0.95);
  EXPECT_TRUE(shown("Canvas/Loading"));
  seconds(0.1);
  EXPECT_FALSE(shown("Canvas/Loading"));
  EXPECT_TRUE(w().log().contains("Show Ads Success"));
  EXPECT_FALSE(UI_Manager::GameStarting);
}

TEST_F(RunTest, StoredScoresAndSoundOffAreHonouredOnTheStartPanel) {
  store->set_int("hscore", 42);
  store->set_int("Daimond", 7);
  // A stored 1 is sound off. The fresh start above, with nothing stored, plays the menu music, so
  // a missing entry counts as sound on. The values go in before boot because the labels are read
  // after a single frame.
  store->set_int("Sound", 1);
  boot();
  frames(1);
  EXPECT_EQ(label(w(), "Canvas/StartPanal/Best/Value"), "42");
  EXPECT_EQ(label(w(), "Canvas/StartPanal/Gems/Value"), "7");
  EXPECT_FALSE(source_playing(w(), "MenuMusic"));
  EXPECT_FALSE(Audio_Manager::AudioIsPlay) << "sound off leaves the flag as it was";
  EXPECT_TRUE(w().log().contains("HeyCalsal"));
}

TEST_F(RunTest, PlayStartsTheRunAndTheRunMusic) {
  boot();
  start_run();
  EXPECT_TRUE(UI_Manager::GameStarting);
  EXPECT_FALSE(shown("Canvas/StartPanal"));
  EXPECT_FALSE(source_playing(w(), "MenuMusic"));
  EXPECT_TRUE(source_playing(w(), "AudioManager", 0));
  EXPECT_FALSE(source_playing(w(), "AudioManager", 1));
  seconds(31.05);
  EXPECT_TRUE(source_playing(w(), "AudioManager", 1)) << "the second music joins 31 s later";
}

TEST_F(RunTest, EntryWithTheRestartFlagSkipsTheStartPanel) {
  struct Case {
    int number;
    bool overlay, panel, running;
  };
  for (Case c : {Case{0, true, true, false}, Case{1, false, false, true}}) {
    // The overlay is checked before a frame has run, so the flag has to be in place while the
    // scene is being created. Set after boot, it would come too late for that first check.
    boot([&](qe::World&) { UI_Manager::number = c.number; });
    EXPECT_EQ(shown("Canvas/Loading"), c.overlay) << c.number;
    frames(1);
    EXPECT_EQ(shown("Canvas/StartPanal"), c.panel) << c.number;
    EXPECT_EQ(UI_Manager::GameStarting, c.running) << c.number;
    EXPECT_EQ(source_playing(w(), "AudioManager", 0), c.running) << c.number;
  }
  // Leaving the run scene and coming back keeps starting the run at once while the flag stays set.
  boot([](qe::World&) { UI_Manager::number = 1; });
  frames(1);
  w().load_scene_now(5);
  frames(2);
  // Cleared by hand, so that a true value at the end proves that loading scene 0 started the run
  // again and is not a leftover from the first start.
  UI_Manager::GameStarting = false;
  w().load_scene_now(0);
  frames(1);
  EXPECT_TRUE(UI_Manager::GameStarting);
  EXPECT_FALSE(shown("Canvas/StartPanal"));
}

TEST_F(RunTest, SpeedRampsPerRunningFrameAndPinsAt110) {
  boot();
  seconds(1.1);
  MoveMent* ball = MoveMent::Instance.get();
  ASSERT_NE(ball, nullptr);
  EXPECT_FLOAT_EQ(ball->speed, 20) << "no ramp on the start panel";
  const float z_before = ball->transform().position().z;
  frames(30);
  EXPECT_NEAR(ball->transform().position().z, z_before, 0.01f) << "the ball stands still before play";
  UI_Manager::GameStarting = true;  // the play button's effect, without its two tap frames
  // The count of speed lines below must begin with the first running frame, so earlier lines are
  // dropped here.
  w().log().clear();
  frames(1);
  EXPECT_FLOAT_EQ(ball->speed, 20.2f);
  // The speed climbs 0.2 a running frame: after 1 + 445 frames it is 20 + 446 x 0.2 = 109.2. The
  // frame after that goes straight to 110 instead of 109.4, which is why the next check asks for
  // exactly 110.
  frames(445);
  EXPECT_NEAR(ball->speed, 109.2f, 0.05f);
  EXPECT_LT(ball->speed, 110);
  frames(1);
  EXPECT_EQ(ball->speed, 110.0f);
  frames(60);
  EXPECT_EQ(ball->speed, 110.0f);
  size_t speed_lines = 0;
  for (auto& l : w().log().since(0))
    if (l.rfind("speed", 0) == 0) ++speed_lines;
  // Of the 1 + 445 + 1 + 60 = 507 running frames, 446 log a speed line, one for each step of 0.2.
  // The frame that pins the speed and the 60 after it log none.
  EXPECT_EQ(speed_lines, 446u);
  EXPECT_TRUE(w().log().contains("speed20.2"));
}

// On a slow phone (10 frames a second) the ball still covers 110 units a second of game time at top speed.
TEST_F(RunTest, TopSpeedHoldsInGameTimeAtTenFramesASecond) {
  boot();
  seconds(1.1);
  MoveMent* ball = MoveMent::Instance.get();
  ASSERT_NE(ball, nullptr);
  UI_Manager::GameStarting = true;
  // The pin is reached on running frame 447, as the ramp test shows, so 450 frames are enough to
  // start measuring at top speed.
  frames(450);
  ASSERT_EQ(ball->speed, 110.0f);
  const float z0 = ball->transform().position().z;
  const double t0 = w().clock().time();
  for (int i = 0; i < 30; ++i) app->frame(0.1f);
  const double covered = ball->transform().position().z - z0, elapsed = w().clock().time() - t0;
  EXPECT_NEAR(elapsed, 3.0, 1e-3);
  // The bound is on the average speed. Over the 3 s measured it lets the distance be off by 3 x
  // 110 x kFixedStep, which is what the ball covers in three fixed steps at top speed.
  EXPECT_NEAR(covered / elapsed, 110.0, 110.0 * qe::Clock::kFixedStep);
}

TEST_F(RunTest, ASecondBallRemovesItself) {
  boot();
  frames(1);
  qe::GameObject* first = &MoveMent::Instance->game_object();
  qe::GameObject* second = w().spawn_copy(first, qe::Vec3(0, 0.5f, 50));
  // Taken before the frame in which the copy removes itself: the raw pointer must not be followed
  // after that, while the reference can still be asked whether the object is alive.
  qe::ObjectRef second_ref(second);
  frames(1);
  EXPECT_FALSE(second_ref.alive());
  EXPECT_EQ(&MoveMent::Instance->game_object(), first);
}

TEST_F(RunTest, TwoJumpPadsAPointOneSecondApartKickTwiceEachWay) {
  boot();
  frames(2);
  MoveMent* ball = MoveMent::Instance.get();
  auto* body = ball->get_component<qe::Rigidbody>();
  ball->transform().set_position(qe::Vec3(0, 200, 0));  // high above everything: no contact, only gravity
  body->set_velocity(qe::Vec3(0));
  qe::GameObject* pad = w().create_object("Pad");
  pad->set_tag("Jump");
  auto vy = [&] { return body->velocity().y; };
  const double t0 = w().clock().time();
  // Nothing holds the ball up, so gravity since t0 has to come off each expected speed. At 0.25 s
  // it is about 2.45, which turns the 68 - 70 = -2 of the kicks into about -4.45.
  auto gravity_since = [&] { return float(9.81 * (w().clock().time() - t0)); };
  // The contact is handed straight to the ball's handler, since the ball hangs 200 units up and
  // touches nothing. A contact adds 34 upwards at once and takes 70 away 0.25 s later. With
  // contacts at 0 and 0.1 s the kicks add up to 34, then 68, then -2 at 0.25 s and -72 at 0.35 s.
  // The two jumps overlap, and neither cancels the other's downward kick.
  ball->on_collision_enter(qe::Collision{nullptr, pad});
  EXPECT_NEAR(vy(), 34, 0.01f);
  EXPECT_FALSE(shown("Ball/Trail")) << "the trail hides for the jump";
  frames(6);  // 0.1 s
  ball->on_collision_enter(qe::Collision{nullptr, pad});
  EXPECT_NEAR(vy(), 68 - gravity_since(), 0.3f);
  frames(9);  // 0.25 s after the first kick
  EXPECT_NEAR(vy(), 68 - 70 - gravity_since(), 0.3f);
  frames(6);  // 0.25 s after the second
  EXPECT_NEAR(vy(), 68 - 140 - gravity_since(), 0.3f);
  // This is 0.4 s after the second contact, so that contact does not keep the trail hidden for a
  // further half second.
  frames(9);  // 0.5 s after the first kick the trail is back
  EXPECT_TRUE(shown("Ball/Trail"));
}

struct DragCase {
  const char* what;
  float start_x;
  std::vector<float> moves;  // pixels per frame, finger 0
  float expected_x;
};

TEST_F(RunTest, DraggingSteersWithinTheRoad) {
  // One reference pixel moves the ball 0.045 units, so 100 px give 4.5 and 20 - 10 + 30 = 40 px
  // give 1.8. The edge cases overshoot on their first move, 9.8 + 0.45 = 10.25 and -9 - 4.5 =
  // -13.5, and must stop at 9.88 on either side.
  const DragCase cases[] = {
      {"100 px right", 0, {100}, 4.5f},
      {"clamped at the right edge", 9.8f, {10, 40, 40}, 9.88f},
      {"clamped at the left edge", -9.0f, {-100}, -9.88f},
      {"several frames add up", 0, {20, -10, 30}, 1.8f},
  };
  for (const DragCase& c : cases) {
    boot();
    w().input().set_screen_size(1080, 1920);  // a 1080-wide phone: a screen pixel is a reference pixel
    start_run();
    MoveMent* ball = MoveMent::Instance.get();
    qe::Input& in = w().input();
    ball->transform().set_position(
        qe::Vec3(c.start_x, ball->transform().position().y, ball->transform().position().z));
    qe::Vec2 f(270, 300);
    in.finger_down(0, f);
    frames(1);
    for (float dx : c.moves) {
      f.x += dx;
      in.finger_move(0, f);
      frames(1);
    }
    EXPECT_NEAR(ball->transform().position().x, c.expected_x, 1e-4f) << c.what;
  }
}

TEST_F(RunTest, SecondFingerAndDragsBeforePlayDoNotSteer) {
  boot();
  seconds(1.1);
  MoveMent* ball = MoveMent::Instance.get();
  qe::Input& in = w().input();
  in.finger_down(0, qe::Vec2(270, 300));
  frames(1);
  // These 100 px are 200 reference px on a 540-wide screen. In a run they would move the ball 9
  // units, so a ball still at 0 shows that the drag was ignored.
  in.finger_move(0, qe::Vec2(370, 300));
  frames(1);
  EXPECT_NEAR(ball->transform().position().x, 0, 0.01f) << "no steering on the start panel";
  // The finger is lifted before the run starts, so that the steering below begins with a new touch
  // and carries nothing over from this drag.
  in.finger_up(0);
  frames(1);
  UI_Manager::GameStarting = true;
  in.finger_down(0, qe::Vec2(270, 300));
  in.finger_down(1, qe::Vec2(100, 300));
  frames(1);
  // If this finger steered, its 300 px would push the ball all the way to the edge at 9.88.
  in.finger_move(1, qe::Vec2(400, 300));  // the second finger drags, the first holds still
  frames(1);
  const float x0 = ball->transform().position().x;
  EXPECT_NEAR(x0, 0, 0.01f);
  in.finger_move(0, qe::Vec2(290, 300));
  frames(1);
  EXPECT_NEAR(ball->transform().position().x, x0 + 1.8f, 0.01f)
      << "20 px of a 540-wide screen: 40 reference px";
}

TEST_F(RunTest, SkinIsTheChosenBallUnlessTheFirstBallIsChosen) {
  store->set_int("Avartar", 1);  // a choice that names no owned ball: the profile falls back to the first
  boot();
  frames(1);
  auto* r = MoveMent::Instance->get_component<qe::MeshRenderer>();
  auto default_skin = w().assets().find<qe::Texture>("ball_default");
  auto other = w().assets().find<qe::Texture>("ball_3");
  EXPECT_EQ(Profile::Position, 1) << "the profile's first frame runs at app start";
  EXPECT_EQ(r->drawn_material().main_texture, default_skin);
  store->set_int("Avartar", 1);
  Profile::BallTexture = other;
  frames(1);
  EXPECT_EQ(r->drawn_material().main_texture, other);
  // The test changes just the stored choice here and leaves BallTexture as it set it, so the
  // return to the default skin shows that the choice is read again while the scene runs.
  store->set_int("Avartar", 0);
  frames(1);
  EXPECT_EQ(r->drawn_material().main_texture, default_skin) << "the first avatar is the default skin";
}

TEST_F(RunTest, CameraStaysBehindAndEasesDownOnlyWhileRunning) {
  boot();
  frames(1);
  qe::GameObject* cam = obj("Main Camera");
  qe::GameObject* ball = &MoveMent::Instance->game_object();
  const float y0 = cam->transform().local_position().y;
  ASSERT_FLOAT_EQ(y0, 10);
  frames(30);
  EXPECT_FLOAT_EQ(cam->transform().local_position().y, y0) << "no easing on the start panel";
  EXPECT_FLOAT_EQ(cam->transform().position().z, ball->transform().position().z - 20);
  UI_Manager::GameStarting = true;
  const float smooth = w().clock().smooth_delta();
  frames(1);
  // The height closes a share of the gap to 7.5 in a frame, namely 0.4 times the smoothed frame
  // time. At 1/60 s the first step is -2.5 x 0.4 / 60, about -0.017, from 10 to about 9.983.
  EXPECT_NEAR(cam->transform().local_position().y, 10 + (7.5f - 10) * smooth * 0.4f, 1e-4f);
  // Easing by a share of the gap nears 7.5 without landing on it. After these 10 s about 2.5 x
  // e^-4 = 0.05 is left, hence the tolerance of 0.1.
  frames(600);
  EXPECT_NEAR(cam->transform().local_position().y, 7.5f, 0.1f);
  EXPECT_NEAR(cam->transform().position().z, ball->transform().position().z - 20, 1e-3f);
  EXPECT_FLOAT_EQ(cam->transform().position().x, ball->transform().position().x);
}

TEST_F(RunTest, ShadowAndSweeperFollowTheBall) {
  boot();
  start_run();
  frames(60);
  qe::GameObject* ball = &MoveMent::Instance->game_object();
  qe::GameObject* shadow = obj("Shadow");
  EXPECT_FLOAT_EQ(shadow->transform().position().z, ball->transform().position().z);
  EXPECT_FLOAT_EQ(shadow->transform().position().x, ball->transform().position().x);
  EXPECT_NEAR(shadow->transform().position().y, 0.03f, 1e-5f);
}

TEST(CameraFollowTest, ReMapIsLinearAndUnclamped) {
  struct Case {
    float v, out;
  };
  // The range -4 to 4 maps onto -2.5 to 2.5, a factor of 0.625, so 2 gives 1.25. The 8 lies
  // outside the input range and still gives 5: a caller that needs a bounded result has to clamp
  // it itself.
  for (Case c : {Case{2, 1.25f}, Case{-4, -2.5f}, Case{8, 5}, Case{0, 0}})
    EXPECT_FLOAT_EQ(CameraFollow::ReMap(c.v, -4, 4, -2.5f, 2.5f), c.out) << c.v;
}

TEST_F(RunTest, CameraFollowAimsBetweenItsStartHeightAndOneAbove) {
  boot();
  frames(1);
  qe::GameObject* cam = w().create_object("FollowCam");
  cam->transform().set_position(qe::Vec3(0, 5, 0));
  auto* f = cam->add_component<CameraFollow>();
  qe::GameObject* target = w().create_object("Target");
  f->FollowPlayer(target);
  struct Case {
    float target_y, aim_y;
  };
  // The camera starts at height 5, so its aim is the target's height held between 5 and 6: 8 is
  // cut to 6, 2 is raised to 5, and 5.5 passes unchanged.
  for (Case c : {Case{8, 6}, Case{2, 5}, Case{5.5f, 5.5f}}) {
    target->transform().set_position(qe::Vec3(0, c.target_y, 0));
    f->ResetCamera();
    for (int i = 0; i < 120; ++i) frames(1);
    EXPECT_NEAR(cam->transform().position().y, c.aim_y, 1e-3f) << c.target_y;
  }
  target->transform().set_position(qe::Vec3(4, 5, 10));
  // The last case left the camera near height 5.5. Following a target puts it back at its start
  // inside this call, before a frame runs.
  f->FollowPlayer(target);
  EXPECT_EQ(cam->transform().position(), qe::Vec3(0, 5, 0)) << "back at the start at once";
  frames(120);
  // The target's x of 4 becomes an aim of 4 x 0.625 = 2.5, the same mapping as in the ReMap test.
  EXPECT_NEAR(cam->transform().position().x, 2.5f, 1e-3f);
}

TEST_F(RunTest, GameSoundNeedsTheFlagAndSoundOn) {
  struct Case {
    bool flag;
    int sound;
    bool plays;
  };
  for (Case c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
    boot();
    frames(1);
    w().log().clear();
    store->set_int("Sound", c.sound);
    Audio_Manager::AudioIsPlay = c.flag;
    Audio_Manager::Instance->GameSound();
    EXPECT_EQ(source_playing(w(), "AudioManager", 0), c.plays);
    EXPECT_EQ(w().log().contains("hey"), c.plays);
    seconds(31.05);
    EXPECT_EQ(source_playing(w(), "AudioManager", 1), c.plays);
  }
  // A crash before 31 s keeps the second music silent.
  store->set_int("Sound", 0);
  boot();
  frames(1);
  Audio_Manager::AudioIsPlay = true;
  Audio_Manager::Instance->GameSound();
  seconds(20);
  // The flag drops at 20 s and the check comes at 32 s, past the 31 s mark. It was up when
  // GameSound was called, so the flag has to count during the wait as well as at the call.
  Audio_Manager::AudioIsPlay = false;
  seconds(12);
  EXPECT_FALSE(source_playing(w(), "AudioManager", 1));
}

TEST_F(RunTest, StartFadeStepsToTheTargetAndEnds) {
  boot();
  frames(1);
  qe::AudioSource* s = Audio_Manager::channel(0);
  s->set_volume(0);
  std::vector<float> seen;
  // Steps at a steady quarter-second frame over one second: 0.25, 0.5, 0.75, 1 of the way, then the end.
  app->frame(0.25f);
  Audio_Manager::Instance->start_routine(AudioFadeOut::StartFade(s, 1, 1));
  seen.push_back(s->volume);
  for (int i = 0; i < 4; ++i) {
    app->frame(0.25f);
    seen.push_back(s->volume);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1}));
  EXPECT_EQ(w().routine_count(), 0u);
  s->set_volume(0.3f);
  // The arguments after the source are the length and then the target. With a length of 0 the
  // volume stays at 0.3 and does not jump to the target of 1.
  Audio_Manager::Instance->start_routine(AudioFadeOut::StartFade(s, 0, 1));
  EXPECT_FLOAT_EQ(s->volume, 0.3f) << "a zero-length fade leaves the volume";
}

}  // namespace
}  // namespace quillane::testing

namespace quillane::testing {
namespace {

TEST_F(RunTest, MenuScreenPlaysItsOwnClipAndFillsItsLabelsEvenWithSoundOff) {
  struct Case {
    int best, gems, sound;
  };
  // The second case has the sound off, and the music must play in both. Its two numbers differ, so
  // swapped labels would show.
  for (Case c : {Case{0, 0, 0}, Case{12, 30, 1}}) {
    store->set_int("hscore", c.best);
    store->set_int("Daimond", c.gems);
    store->set_int("Sound", c.sound);
    boot({}, 3);
    frames(1);
    EXPECT_EQ(label(w(), "Canvas/Best/Value"), std::to_string(c.best));
    EXPECT_EQ(label(w(), "Canvas/Stats/Gems"), std::to_string(c.gems));
    EXPECT_TRUE(source_playing(w(), "ShopMusic")) << "the sound setting is not consulted";
  }
}

}  // namespace
}  // namespace quillane::testing
