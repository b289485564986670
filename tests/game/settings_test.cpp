// The settings screen: the sound switch and its flags, what a relaunch keeps, and the steering sensitivity.
#include <gtest/gtest.h>

#include <optional>

#include "audio/audio_manager.h"
#include "audio/game_setting.h"
#include "game_fixture.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "run/move_ment.h"
#include "run/ui_manager.h"

namespace quillane::testing {
namespace {

// The tests prepare `store`, open scene 5, press the sound card or drag the slider, and compare
// the screen with the store and the static flags. The stored "Sound" number runs opposite to the
// flags: 0 is on and 1 is off. Values in `store` last from one boot to the next unless a test puts
// a new store in place, which it must do before booting. "Steering" is stored as a percentage,
// while the slider holds the factor itself.
class SettingsTest : public GameTest {
 protected:
  // The settings screen, with `button` (the back button) hidden so that the flags show the state alone.
  void open_settings(bool button_shown = true) {
    boot({}, 5);
    if (!button_shown) obj("Canvas/Back")->set_active(false);
    frames(1);
  }
  // Walks the entries instead of asking for a number with a fallback, so that a missing key, or
  // one not stored as an int, comes back as nullopt and cannot pass for a stored value.
  std::optional<int> stored_sound() {
    for (auto& e : store->all())
      if (e.key == "Sound" && e.is_int) return e.int_value;
    return std::nullopt;
  }
};

TEST_F(SettingsTest, TheScreenOpensInTheStateTheGameIsIn) {
  struct Case {
    std::optional<int> stored;
    bool on;
  } cases[] = {{std::nullopt, true}, {0, true}, {1, false}};
  for (const Case& c : cases) {
    // A new store for each case, because the sound-on state writes a 0 that would otherwise reach
    // the next one.
    store = qe::make_memory_store();
    if (c.stored) store->set_int("Sound", *c.stored);
    // Starts the flag at the wrong value, so the check below passes only if opening the screen
    // sets it.
    Audio_Manager::AudioIsPlay = !c.on;
    open_settings(false);
    const std::string what = c.stored ? "stored " + std::to_string(*c.stored) : "nothing stored";
    EXPECT_EQ(shown("Canvas/Card/On"), c.on) << what;
    EXPECT_EQ(shown("Canvas/Card/Off"), !c.on) << what;
    EXPECT_EQ(GameSetting::GameAudio, c.on) << what;
    EXPECT_EQ(Audio_Manager::AudioIsPlay, c.on) << what;
    // Nothing stored counts as 0, so the first two cases look for the same log text.
    EXPECT_TRUE(w().log().contains(c.stored.value_or(0) == 0 ? "0" : "1")) << what;
    frames(2);
    // Sound on is rewritten every frame; sound off leaves the store alone.
    EXPECT_EQ(stored_sound(), c.on ? std::optional<int>(0) : c.stored) << what;
  }
}

TEST_F(SettingsTest, EachSwitchMovesToTheOtherState) {
  open_settings(false);
  // The card shows the state the game is in, and pressing it leaves that state: On switches the
  // sound off, Off switches it on.
  tap("Canvas/Card/On");
  EXPECT_TRUE(shown("Canvas/Card/Off"));
  EXPECT_FALSE(shown("Canvas/Card/On"));
  EXPECT_EQ(stored_sound(), 1);
  EXPECT_FALSE(Audio_Manager::AudioIsPlay);
  EXPECT_FALSE(GameSetting::GameAudio);
  EXPECT_TRUE(w().log().contains("1"));
  // If the sound-on state were still writing each frame, the 1 would turn back into 0 here.
  frames(3);
  EXPECT_EQ(stored_sound(), 1) << "nothing more is stored in the sound-off state";
  tap("Canvas/Card/Off");
  EXPECT_TRUE(shown("Canvas/Card/On"));
  EXPECT_FALSE(shown("Canvas/Card/Off"));
  EXPECT_EQ(stored_sound(), 0);
  EXPECT_TRUE(Audio_Manager::AudioIsPlay);
  EXPECT_TRUE(GameSetting::GameAudio);
}

TEST_F(SettingsTest, WhileTheButtonIsShownGameAudioIsForcedTrueEveryFrame) {
  store->set_int("Sound", 1);
  open_settings();
  EXPECT_TRUE(GameSetting::GameAudio) << "even in the sound-off state";
  EXPECT_FALSE(Audio_Manager::AudioIsPlay);
  const size_t before = w().log().count("true");
  frames(3);
  EXPECT_EQ(w().log().count("true"), before + 3) << "one line a frame";
  // With the button gone nothing forces the flag any more. The game is in the off state, so
  // pressing Off and then On goes through on and back to off, which leaves GameAudio false.
  obj("Canvas/Back")->set_active(false);
  tap("Canvas/Card/Off");
  tap("Canvas/Card/On");
  EXPECT_FALSE(GameSetting::GameAudio);
}

TEST_F(SettingsTest, SoundOffStaysOffAfterARelaunchAndSilencesTheNextRun) {
  open_settings();
  tap("Canvas/Card/On");
  tap("Canvas/Back");
  EXPECT_EQ(w().active_scene_index(), 0);
  boot();  // a relaunch on the same store
  frames(1);
  EXPECT_FALSE(source_playing(w(), "MenuMusic"));
  start_run();
  // Shows that the run did begin, so the silence checked next is not that of a run that never
  // started.
  EXPECT_TRUE(UI_Manager::GameStarting);
  EXPECT_FALSE(source_playing(w(), "AudioManager", 0)) << "no run music";
}

// Drags the slider's finger from its centre by `dx` screen pixels and lifts it.
void drag_slider(qe::World& w, float dx) {
  auto* ui = w.subsystem<qe::UiSystem>();
  const auto r = ui->screen_rect(w.find("Canvas/Card/Slider"));
  // A fatal assertion returns from this helper only, and the calling test carries on.
  ASSERT_TRUE(r.has_value());
  // The rectangle has a corner in x and y and its size in z and w, so this is its centre.
  qe::Vec2 f((*r).x + (*r).z * 0.5f, (*r).y + (*r).w * 0.5f);
  w.input().finger_down(0, f);
  // Press, move and lift each get a frame of their own, so the slider meets them one after
  // another.
  w.frame(1.0f / 60);
  f.x += dx;
  w.input().finger_move(0, f);
  w.frame(1.0f / 60);
  w.input().finger_up(0);
  w.frame(1.0f / 60);
}

TEST_F(SettingsTest, TheSensitivitySliderIsHeldFromHalfToTwiceAndStored) {
  struct Case {
    float dx;  // screen pixels from the slider's centre (740 reference pixels wide: 370 on this screen)
    // The range 0.5 to 2 lies across 370 pixels, so the centre is 1.25, or 125%, whatever the
    // value was before. A move of -92.5 pixels is a quarter of the width: 1.25 - 0.25 * 1.5 =
    // 0.875, stored as 88. Moves of 1000 pixels run past either end and are held at 50 and 200.
    int percent;
  } cases[] = {{-1000, 50}, {1000, 200}, {0, 125}, {-92.5f, 88}};
  for (const Case& c : cases) {
    store = qe::make_memory_store();
    open_settings();
    EXPECT_FLOAT_EQ(component<qe::Slider>("Canvas/Card/Slider")->value, 1.0f) << "the standard by default";
    EXPECT_EQ(label(w(), "Canvas/Card/Value"), "100%");
    drag_slider(w(), c.dx);
    // The fallback -1 is no possible percentage, so a value that was never stored fails the check.
    EXPECT_EQ(store->get_int("Steering", -1), c.percent) << c.dx;
    EXPECT_EQ(label(w(), "Canvas/Card/Value"), std::to_string(c.percent) + "%") << c.dx;
  }
}

TEST_F(SettingsTest, AStoredSensitivityOutOfRangeIsHeldToItsBounds) {
  for (auto [stored, shown_value] : {std::pair{500, 2.0f}, {10, 0.5f}, {-3, 0.5f}}) {
    store->set_int("Steering", stored);
    open_settings();
    EXPECT_FLOAT_EQ(component<qe::Slider>("Canvas/Card/Slider")->value, shown_value) << stored;
  }
}

TEST_F(SettingsTest, TheSameDragSteersTheSameOnEveryScreenScaledByTheSensitivity) {
  struct Case {
    int width, height, percent;
    // The expected shift is drag * 0.045 * 1080 / width * percent / 100. For the last row that is
    // 25 * 0.045 * 2 * 2 = 4.5. The height plays no part.
    float drag, expected;
  } cases[] = {
      {1080, 1920, 100, 100, 4.5f},  // a 1080-wide phone: the standard 0.045 units a pixel
      {540, 960, 100, 50, 4.5f},     // half the pixels, the same share of the screen
      {720, 1600, 100, 100, 6.75f},  // a tall phone: its width sets the scale
      {1080, 1920, 50, 100, 2.25f}, {1080, 1920, 200, 100, 9.0f}, {540, 960, 200, 25, 4.5f},
  };
  for (const Case& c : cases) {
    store = qe::make_memory_store();
    store->set_int("Steering", c.percent);
    boot();
    w().input().set_screen_size(c.width, c.height);
    start_run();
    MoveMent* ball = MoveMent::Instance.get();
    const float x0 = ball->transform().position().x;
    qe::Vec2 f(float(c.width) * 0.5f, float(c.height) * 0.6f);
    w().input().finger_down(0, f);
    // The press gets its own frame, so the drag is measured from this point and only the `drag`
    // pixels count.
    frames(1);
    f.x += c.drag;
    w().input().finger_move(0, f);
    frames(1);
    EXPECT_NEAR(ball->transform().position().x - x0, c.expected, 1e-3f)
        << c.width << "x" << c.height << " at " << c.percent << "%";
  }
}

}  // namespace
}  // namespace quillane::testing
