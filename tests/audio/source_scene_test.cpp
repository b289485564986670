// Sources as scenes make them: fields from scene files, play on awake, copies of live objects, scene loads
// and a world without a mixer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio_fixture.h"

namespace {

using qe_test::make_clip;

// Gives each test a world with two named clips and a data folder on disk, so that scenes go
// through the real file loading.
class SourceScene : public qe_test::AudioWorld {
 protected:
  SourceScene() {
    w_.assets().add<qe::AudioClip>("music", make_clip("music", 2.0));
    w_.assets().add<qe::AudioClip>("jump", make_clip("jump", 0.5));
    // The process id keeps test processes that run side by side out of each other's folder. Within
    // one process the destructor removes the folder before the next test makes it again.
    dir_ = std::filesystem::temp_directory_path() / ("qe-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    w_.set_data_dir(dir_.string());
  }
  ~SourceScene() override { std::filesystem::remove_all(dir_); }

  void write_scenes(const std::string& first,
                    const std::string& second = R"({"name": "Two", "objects": []})") {
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before a load reads them.
    std::ofstream(dir_ / "one.json") << first;
    std::ofstream(dir_ / "two.json") << second;
    w_.set_scene_catalogue({{0, "One", "one.json"}, {1, "Two", "two.json"}});
  }
  // The path must name an existing object, since the result of find is used at once.
  qe::AudioSource* at(const std::string& path) { return w_.find(path)->get_component<qe::AudioSource>(); }

  std::filesystem::path dir_;
};

TEST_F(SourceScene, FieldsComeFromTheSceneAndPlayOnAwakeWaitsForTheObjectToShow) {
  write_scenes(R"({"name": "One", "objects": [
    {"name": "Music", "components": [
      {"type": "AudioSource", "clip": "music", "volume": 0.5, "loop": true, "play_on_awake": true, "pitch": 1.0}]},
    {"name": "Later", "active": false, "components": [
      {"type": "AudioSource", "clip": "music", "play_on_awake": true}]},
    {"name": "Ball", "components": [{"type": "AudioSource"}]}]})");
  w_.load_scene_now(0);
  qe::AudioSource* music = at("Music");
  EXPECT_EQ(music->clip, w_.assets().find<qe::AudioClip>("music"));
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_TRUE(music->loop);
  EXPECT_FALSE(music->is_playing()) << "plays on its first frame, not while the scene is made";
  EXPECT_EQ(at("Ball")->clip, nullptr) << "the clip is optional";

  // The first step starts Music. Later has the same play_on_awake flag but is inactive, so it
  // stays silent until set_active and the step after it.
  step(1);
  EXPECT_TRUE(music->is_playing());
  EXPECT_FALSE(at("Later")->is_playing());
  w_.find("Later")->set_active(true);
  step(1);
  EXPECT_TRUE(at("Later")->is_playing());
  EXPECT_FALSE(at("Ball")->is_playing());
}

TEST_F(SourceScene, AClipNameThatNamesNothingIsRefused) {
  write_scenes(R"({"name": "One", "objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "musik"}]}]})");
  try {
    w_.load_scene_now(0);
    FAIL() << "was accepted";
  } catch (const qe::SceneError& e) {
    const std::string msg = e.what();
    // The refusal must give the file, the object, the field and the bad value, which together lead
    // the scene's author to the mistake.
    for (const char* part : {"one.json", "Music", "clip", "musik"})
      EXPECT_NE(msg.find(part), std::string::npos) << msg;
  }
}

TEST_F(SourceScene, ALoadSilencesTheOldSceneButNotWhatSurvives) {
  write_scenes(R"({"name": "One", "objects": [
    {"name": "Keep", "components": [{"type": "AudioSource", "clip": "music", "loop": true, "play_on_awake": true}]},
    {"name": "Menu", "components": [{"type": "AudioSource", "clip": "music", "loop": true, "play_on_awake": true}]}]})");
  w_.load_scene_now(0);
  // Keep must be marked before the load is asked for; Menu is left unmarked, so its looping voice
  // is the one that has to end.
  w_.dont_destroy_on_load(w_.find("Keep"));
  step(1);
  EXPECT_EQ(voices(), 2);
  w_.load_scene(1);
  step(1);
  EXPECT_EQ(voices(), 1);
  EXPECT_TRUE(at("Keep")->is_playing());
}

TEST_F(SourceScene, ACopyOfAPlayingSourceStartsSilentAndOnItsOwn) {
  auto* ball = source("Ball", w_.assets().find<qe::AudioClip>("music"));
  ball->loop = true;
  ball->play();
  // The one-shot takes a voice of its own beside the loop, which makes the two voices counted
  // below.
  ball->play_one_shot(w_.assets().find<qe::AudioClip>("jump"));
  step(1);
  qe::GameObject* copy_obj = w_.spawn_copy(&ball->game_object(), {0, 0, 10});
  auto* copy = copy_obj->get_component<qe::AudioSource>();
  EXPECT_TRUE(copy->loop);
  // The copy takes over the loop setting but not the playing state, and the unchanged count of two
  // shows that no voice was started for it.
  EXPECT_FALSE(copy->is_playing());
  EXPECT_EQ(voices(), 2);

  // The copy is played and destroyed before the next step, so its voice must be gone by then while
  // both of the original's go on.
  copy->play();
  w_.destroy(copy_obj);
  step(1);
  EXPECT_TRUE(ball->is_playing()) << "the copy's end is not the original's";
  EXPECT_EQ(voices(), 2);
}

TEST(NoMixer, SourcesPlayNothingAndTheWorldSaysSoOnce) {
  qe_test::AudioRegistry types;
  qe::World w(types.reg);
  auto* a = w.create_object("A")->add_component<qe::AudioSource>();
  auto* b = w.create_object("B")->add_component<qe::AudioSource>();
  a->clip = make_clip("music", 1.0);
  a->play();
  // B asks as well, through the other way of playing, yet the log may hold only the line that
  // names A, the first to ask.
  b->play_one_shot(a->clip);
  a->set_volume(0.5f);
  w.run_frames(2);
  EXPECT_FALSE(a->is_playing());
  EXPECT_EQ(w.log().count("audio: the world has no AudioSystem, so no sound plays (A)"), 1u);
  // Counting the whole log also shows that the volume change and the two frames added no line of
  // their own.
  EXPECT_EQ(w.log().since(0).size(), 1u);
}

}  // namespace
