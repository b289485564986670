// Clip animations: sampling, what a clip drives, holding the end, looping, scaled time, triggers, and clip
// data that is refused when the scene loads.
#include <cmath>

#include "ui_test_support.h"

namespace {

using namespace uitest;

// Between two keys the value is interpolated by time: at 2, halfway from key 1 to key 3, 10 and 30
// give 20, and at 2.9 they give 29. Before the first key and after the last the end values hold,
// so -1 gives 0 and 100 gives 50. With two keys at time 3 the earlier one ends the ramp and the
// later one supplies the value afterwards. A single key is a constant.
TEST(Track, SamplesLinearlyAndHoldsTheEnds) {
  qe::Track<float> t;
  t.keys = {{0.5f, 0}, {1, 10}, {3, 30}, {3, 50}};  // two keys at one time: a jump
  const std::pair<float, float> cases[] = {{-1, 0}, {0, 0},     {0.5f, 0},  {0.75f, 5}, {1, 10},
                                           {2, 20}, {2.9f, 29}, {3.5f, 50}, {100, 50}};
  for (auto [time, want] : cases) EXPECT_NEAR(t.sample(time), want, 1e-4f) << "t = " << time;
  qe::Track<float> one;
  one.keys = {{1, 7}};
  EXPECT_EQ(one.sample(0), 7);
  EXPECT_EQ(one.sample(5), 7);
}

// Gives each test a panel on a canvas with three clips: "pop" runs once for a second, "spin"
// loops, and "squash" scales each axis by its own amount. The last two state no length, so their
// last key sets it.
struct AnimFixture : ::testing::Test {
  UiWorld u;
  GameObject* panel = nullptr;
  qe::Animation* anim = nullptr;

  void SetUp() override {
    // The clips come from scene data, as the game's do; the panel is made after the load (which clears the
    // world).
    u.load_scene_text(R"({"name": "Scene", "objects": [{"name": "Holder", "components": [{"type": "Animation",
      "clips": {
        "pop": {"length": 1, "keys": {"position": [[0, 0, -100], [1, 0, 100]], "scale": [[0, 0], [0.5, 1.2], [1, 1]],
                                       "rotation": [[0, 0], [1, 90]], "alpha": [[0, 0], [0.25, 1]]}},
        "spin": {"loop": true, "keys": {"rotation": [[0, 0], [2, 180]]}},
        "squash": {"keys": {"scale": [[0, 1, 1, 1], [1, 2, 0.5, 1]]}}}}]}]})");
    panel = u.element("Panel", u.canvas());
    panel->add_component<qe::Image>();
    anim = panel->add_component<qe::Animation>();
    // The Holder object exists just to have the clips parsed by the scene loader; the panel takes
    // them over from there.
    anim->clips = u.world().find("Holder")->get_component<qe::Animation>()->clips;
    u.frame();
  }
  // Advances the world by `seconds` of frame time at 1/60 s a frame.
  void run(float seconds) { u.frames(int(std::lround(seconds * 60))); }
  qe::Vec3 scale() { return panel->transform().local_scale(); }
  // Brings the angle into the range above -180 up to 180, so a reading of 270 becomes -90 and
  // small negative turns compare directly.
  float z() {
    float a = panel->transform().local_euler().z;
    return a > 180 ? a - 360 : a;
  }
};

TEST_F(AnimFixture, PlayDrivesPositionScaleRotationAndAlpha) {
  ASSERT_TRUE(anim->play("pop"));
  EXPECT_TRUE(anim->is_playing());
  EXPECT_TRUE(anim->is_playing("pop"));
  // Asking by name is true just for the clip now playing, not for any clip the component holds.
  EXPECT_FALSE(anim->is_playing("spin"));
  // The first pose shows at once.
  EXPECT_EQ(panel->get_component<qe::RectTransform>()->anchored_position, Vec2(0, -100));
  auto* group = panel->get_component<qe::CanvasGroup>();
  ASSERT_NE(group, nullptr) << "an alpha track adds a CanvasGroup";
  EXPECT_EQ(group->alpha, 0);
  // At 0.25 s scale is halfway to its 0.5 s key, 1.2 / 2 = 0.6, alpha has just reached its last
  // key, y is a quarter of the way from -100 to 100, and rotation is 90 / 4 = 22.5.
  run(0.25f);
  EXPECT_NEAR(scale().x, 0.6f, 1e-3f);
  EXPECT_NEAR(group->alpha, 1, 1e-3f);
  EXPECT_NEAR(panel->get_component<qe::RectTransform>()->anchored_position.y, -50, 1e-2f);
  EXPECT_NEAR(z(), 22.5f, 1e-2f);
  // At 0.75 s scale is halfway back from 1.2 to 1, which gives 1.1.
  run(0.5f);
  EXPECT_NEAR(scale().x, 1.1f, 1e-3f);
  EXPECT_TRUE(anim->is_playing("pop"));
  // This passes the clip's length of 1 s, so playing ends and the final keys must be applied
  // exactly, not the pose of the last frame before the end.
  run(0.5f);
  EXPECT_FALSE(anim->is_playing());
  EXPECT_EQ(scale(), qe::Vec3(1));
  EXPECT_NEAR(z(), 90, 1e-3f);
  EXPECT_EQ(panel->get_component<qe::RectTransform>()->anchored_position, Vec2(0, 100));
  run(1);
  EXPECT_NEAR(z(), 90, 1e-3f) << "the end is held";
  // The clip moves what is drawn: the panel's quad is where the anchored position says, fully opaque.
  const qe::UiQuad& q = u.ui().draw_list().quads.at(0);
  // The mean of two opposite corners is the quad's centre, which the 90 degree turn leaves in
  // place. The canvas is 1920 high at scale 1, so its middle is 960 and the anchored y adds 100.
  EXPECT_NEAR((q.p0.y + q.p2.y) * 0.5f, 960 + 100, 1e-2f);
  EXPECT_EQ(q.color.a, 1);
}

TEST_F(AnimFixture, PlayRestartsStopFreezesAndLoopsWrap) {
  anim->play("pop");
  run(0.5f);
  // Playing the clip that already runs rewinds it and applies its first pose inside the call; no
  // frame passes before the checks.
  anim->play("pop");
  EXPECT_EQ(anim->clip_time(), 0);
  EXPECT_EQ(scale().x, 0);
  run(0.25f);
  // Stopping keeps the pose reached so far; it neither rewinds nor jumps to the end.
  anim->stop();
  EXPECT_FALSE(anim->is_playing());
  const qe::Vec3 at_stop = scale();
  run(1);
  EXPECT_EQ(scale(), at_stop);

  anim->play("spin");
  run(1);
  EXPECT_NEAR(z(), 90, 1e-2f);
  // Three seconds in total, less one loop of 2 s, is 1 s into the clip, so the angle is 90 again.
  // Without the wrap it would be held at 180.
  run(2);
  EXPECT_NEAR(z(), 90, 1e-2f) << "a loop starts again";
  EXPECT_TRUE(anim->is_playing("spin"));

  anim->play("squash");  // per-axis scale keys
  // Halfway through, x goes from 1 to 1.5 and y from 1 to 0.75.
  run(0.5f);
  EXPECT_NEAR(scale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(scale().y, 0.75f, 1e-3f);

  // The name is looked up before the current clip is touched, so a failed play returns false, logs
  // the object's path and changes nothing else.
  EXPECT_FALSE(anim->play("nope"));
  EXPECT_TRUE(u.world().log().contains("animation on 'Canvas/Panel': no clip named 'nope'"));
  EXPECT_TRUE(anim->is_playing("squash")) << "an unknown name leaves the clip playing";
}

TEST_F(AnimFixture, TimeScaleZeroFreezesClips) {
  anim->play("pop");
  run(0.25f);
  u.world().clock().set_time_scale(0);
  const qe::Vec3 frozen = scale();
  run(1);
  EXPECT_EQ(scale(), frozen);
  EXPECT_TRUE(anim->is_playing("pop"));
  // Clip time follows the scaled clock: 0.25 s before the freeze, nothing during it, then 0.25 s
  // at double speed, which makes 0.75.
  u.world().clock().set_time_scale(2);
  run(0.25f);
  EXPECT_NEAR(anim->clip_time(), 0.75f, 1e-3f);
}

TEST_F(AnimFixture, TriggersPlayClipsAndAutomaticPlayStartsOnItsOwn) {
  auto* animator = panel->add_component<qe::Animator>();
  // "show" leads to a real clip and "broken" to one the panel lacks. set_trigger is true only if a
  // clip started, so it fails both for an unknown trigger and for a missing clip.
  animator->triggers.map = {{"show", "pop"}, {"broken", "missing"}};
  EXPECT_TRUE(animator->set_trigger("show"));
  EXPECT_TRUE(anim->is_playing("pop"));
  EXPECT_FALSE(animator->set_trigger("hide"));
  EXPECT_FALSE(animator->set_trigger("broken"));

  GameObject* badge = u.element("Badge", u.world().find("Canvas"));
  auto* auto_anim = badge->add_component<qe::Animation>();
  auto_anim->clips = anim->clips;
  // Set after the component was added, so the name has to be read when the first frame runs, not
  // at creation.
  auto_anim->play_automatically = "spin";
  EXPECT_FALSE(auto_anim->is_playing());
  u.frame();  // starts on its first frame
  EXPECT_TRUE(auto_anim->is_playing("spin"));
}

// Each case breaks one rule of the clip format. Loading must throw a SceneError whose text leads
// to the mistake: the scene file, the object, the "clips" field and the part particular to the
// case.
TEST(AnimationClips, BadClipDataIsRefusedWhenTheSceneLoads) {
  struct Case {
    const char* what;
    const char* clips;
    const char* part;
  };
  const Case cases[] = {
      {"not an object", R"([1, 2])", "expected an object of clips"},
      {"unknown track", R"({"a": {"keys": {"colour": [[0, 1]]}}})", "track 'colour': unknown track"},
      {"short key", R"({"a": {"keys": {"position": [[0, 1]]}}})",
       "clip 'a' track 'position' key 0: expected [t, x, y]"},
      {"scale of 3 values", R"({"a": {"keys": {"scale": [[0, 1, 2]]}}})", "[t, s] or [t, x, y, z]"},
      {"negative time", R"({"a": {"keys": {"alpha": [[-1, 1]]}}})", "cannot be negative"},
      {"text in a key", R"({"a": {"keys": {"alpha": [[0, "x"]]}}})", "expected [t, alpha]"},
      {"loop not a bool", R"({"a": {"loop": 1, "keys": {}}})", "\"loop\" must be true or false"},
      {"unknown clip key", R"({"a": {"lenght": 1}})", "unknown key \"lenght\""},
  };
  for (const Case& c : cases) {
    UiWorld u;
    try {
      u.load_scene_text(std::string(R"({"name": "Scene", "objects": [{"name": "Panel", "components": [
        {"type": "Animation", "clips": )") +
                        c.clips + "}]}]}");
      // Reached only if the load returned normally, which means the bad data was taken.
      ADD_FAILURE() << c.what << ": was accepted";
    } catch (const qe::SceneError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("scene.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find("'Panel'"), std::string::npos) << msg;
      EXPECT_NE(msg.find("clips"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.part), std::string::npos) << c.what << ": " << msg;
    }
  }
}

}  // namespace
