// What plays, for how long, over what, and what the device is told: the mixer's logical state with the null
// device and with a device that records.
#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "audio_fixture.h"

namespace {

using qe_test::make_clip;

// Runs on the null device: times and voice counts come from the mixer's own bookkeeping. Tests
// that read `heard_` belong in MixerDevice, whose recording device fills it.
class Mixer : public qe_test::AudioWorld {};
class MixerDevice : public qe_test::RecordedAudioWorld {};

TEST_F(Mixer, PlayRestartsFromTheStartAndStopSilences) {
  auto* s = source("Music", make_clip("music", 1.0));
  EXPECT_FALSE(s->is_playing());
  s->play();
  step(3);
  EXPECT_TRUE(s->is_playing());
  EXPECT_NEAR(s->time(), 0.3, 1e-4);

  // Played again without a stop: the time returns to 0 within the call, before another frame runs.
  s->play();
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(voices(), 1) << "a restart reuses the source's voice";
  step(2);
  EXPECT_NEAR(s->time(), 0.2, 1e-4);

  s->stop();
  EXPECT_FALSE(s->is_playing());
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(voices(), 0);
  // A further frame must not bring the stopped clip back.
  step(1);
  EXPECT_FALSE(s->is_playing());
}

// One run of the 0.5 s clip. `time` is what time() must read afterwards, which is 0 once the clip
// has ended.
struct ClipCase {
  const char* what;
  bool loop;
  float pitch;
  int frames;
  bool playing;
  float time;
};
// GoogleTest finds this by argument type and prints the description in place of the struct's raw
// bytes.
void PrintTo(const ClipCase& r, std::ostream* os) {
  *os << r.what;
}

class ClipRun : public qe_test::AudioWorld, public ::testing::WithParamInterface<ClipCase> {};

// A 0.5 s clip played between frames, then `frames` frames of 0.1 s.
TEST_P(ClipRun, EndsOrLoopsAtItsLength) {
  const ClipCase& r = GetParam();
  auto* s = source("S", make_clip("half", 0.5));
  s->loop = r.loop;
  s->pitch = r.pitch;
  s->play();
  step(r.frames);
  EXPECT_EQ(s->is_playing(), r.playing);
  EXPECT_NEAR(s->time(), r.time, 1e-4);
  EXPECT_EQ(voices(), r.playing ? 1 : 0);
}

// Expected times are frames * 0.1 * pitch, wrapped at 0.5 when looping: 7 frames give 0.7 - 0.5 =
// 0.2, and 52 give 5.2 - 10 * 0.5 = 0.2. At pitch 2, two frames reach 0.4 and three pass the end
// at 0.6. Pitch 0 moves 0.01 s in one second, so the lowest pitch in effect is 0.01.
INSTANTIATE_TEST_SUITE_P(Lengths, ClipRun,
                         ::testing::Values(ClipCase{"just before its end", false, 1, 4, true, 0.4f},
                                           ClipCase{"at its end", false, 1, 5, false, 0},
                                           ClipCase{"looping past its end", true, 1, 7, true, 0.2f},
                                           ClipCase{"looping many times round", true, 1, 52, true, 0.2f},
                                           ClipCase{"at double pitch, half way", false, 2, 2, true, 0.4f},
                                           ClipCase{"at double pitch, at its end", false, 2, 3, false, 0},
                                           ClipCase{"a pitch of zero reads as the slowest", false, 0, 10,
                                                    true, 0.01f}));

// Plays its source's clip in its first per-frame step.
struct PlaysInUpdate : qe::Component {
  // Without this flag each frame would restart the clip and its time would never leave 0.
  bool done = false;
  void update() override {
    if (!done) get_component<qe::AudioSource>()->play();
    done = true;
  }
};

TEST_F(Mixer, AClipStartedDuringAFrameCountsFromTheNextOne) {
  // Added to the same registry the world was built on, and before add_component asks for the type.
  types_.reg.add<PlaysInUpdate>("PlaysInUpdate");
  auto* s = source("Pad", make_clip("half", 0.5));
  s->game_object().add_component<PlaysInUpdate>();
  step(1);  // started in this frame's update
  EXPECT_TRUE(s->is_playing());
  EXPECT_EQ(s->time(), 0.0f);
  step(5);
  EXPECT_FALSE(s->is_playing()) << "the fifth frame after the one it started in ends it";
}

// `loop` is followed while the clip sounds, not fixed when play() is called. From 0.4 s, three
// looping frames reach 0.7 and wrap to 0.2; with looping off again, three more reach 0.5 and end
// it.
TEST_F(Mixer, LoopSwitchedOnWhilePlayingCarriesTheClipRound) {
  auto* s = source("S", make_clip("half", 0.5));
  s->play();
  step(4);
  s->loop = true;
  step(3);
  EXPECT_TRUE(s->is_playing());
  EXPECT_NEAR(s->time(), 0.2, 1e-4);
  s->loop = false;
  step(3);
  EXPECT_FALSE(s->is_playing());
}

// Each sound keeps its own time. The jumps start 0.2 s and 0.4 s into the roll, so they end at
// different steps though they share one clip and one source.
TEST_F(Mixer, OneShotsOverlapOverTheSourcesOwnClipWithoutTouchingIt) {
  auto jump = make_clip("jump", 0.5);
  auto* ball = source("Ball", make_clip("roll", 1.0));
  ball->loop = true;
  ball->play();
  step(2);
  ball->play_one_shot(jump);
  step(2);
  ball->play_one_shot(jump, 0.5f);
  EXPECT_EQ(voices(), 3);
  EXPECT_NEAR(ball->time(), 0.4, 1e-4) << "a one-shot does not restart the source's clip";

  step(3);  // the first jump has sounded 0.5 s, the second 0.3 s
  EXPECT_EQ(voices(), 2);
  ball->play();
  EXPECT_EQ(voices(), 2) << "play() restarts the own clip and leaves the one-shot sounding";
  // The second jump goes from 0.3 s to its full 0.5 s and ends, leaving the roll alone.
  step(2);
  EXPECT_EQ(voices(), 1);
  EXPECT_TRUE(ball->is_playing());

  ball->play_one_shot(jump);
  ball->stop();
  EXPECT_EQ(voices(), 0) << "stop() silences the one-shots too";
}

// is_playing() answers for the source's own clip, while voices_in_use() counts one-shots too. A
// source with no clip of its own can still play one-shots.
TEST_F(Mixer, OneShotsAloneDoNotMakeTheSourcePlaying) {
  auto* ui = source("Canvas");
  ui->play_one_shot(make_clip("click", 0.2));
  EXPECT_FALSE(ui->is_playing());
  EXPECT_EQ(voices(), 1);
  step(2);
  EXPECT_EQ(voices(), 0);
}

TEST_F(Mixer, GlobalPauseHoldsEveryVoiceWhereItIs) {
  auto jump = make_clip("jump", 0.5);
  auto* music = source("Music", make_clip("music", 2.0));
  auto* late = source("Late", make_clip("music", 2.0));
  music->play();
  step(3);
  music->play_one_shot(jump);
  audio_->set_paused(true);
  EXPECT_TRUE(audio_->paused());
  late->play();  // started while paused: it waits, playing, at its start
  // Two seconds of frames, enough to end the jump and both music clips if the pause let their time
  // run.
  step(20);
  EXPECT_TRUE(music->is_playing());
  EXPECT_NEAR(music->time(), 0.3, 1e-4);
  EXPECT_TRUE(late->is_playing());
  EXPECT_EQ(late->time(), 0.0f);
  EXPECT_EQ(voices(), 3) << "the one-shot outlasts its length while paused";

  audio_->set_paused(false);
  // Music resumes from 0.3 s and reaches 0.5, while the late clip starts from 0 and reaches 0.2.
  // The jump is now at 0.2 s, so three more frames finish it.
  step(2);
  EXPECT_NEAR(music->time(), 0.5, 1e-4);
  EXPECT_NEAR(late->time(), 0.2, 1e-4);
  step(3);
  EXPECT_EQ(voices(), 2) << "the one-shot ends 0.5 s of unpaused time after it began";
}

TEST_F(Mixer, TimeAdvancesWithUnscaledFrameTime) {
  auto* s = source("Music", make_clip("music", 2.0));
  s->play();
  w_.clock().set_time_scale(0);  // the game's own pause does not hold the music
  step(3);
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
}

// Deactivating an object leaves its sounds running; destroying it, or a parent of it, ends both
// its own clip and its one-shots.
TEST_F(Mixer, AHiddenSourcePlaysOnADestroyedOneFallsSilent) {
  auto* ball = source("Ball", make_clip("roll", 1.0));
  ball->loop = true;
  ball->play();
  ball->play_one_shot(make_clip("crash", 1.0));
  qe::GameObject* menu = w_.create_object("Menu");
  auto* music = source("Music", make_clip("music", 5.0), menu);
  music->play();

  ball->game_object().set_active(false);
  step(2);
  EXPECT_TRUE(ball->is_playing());
  EXPECT_NEAR(ball->time(), 0.2, 1e-4);
  EXPECT_EQ(voices(), 3);

  w_.destroy(&ball->game_object());
  // The voices are counted after a frame has run, so this does not promise silence straight after
  // destroy().
  step(1);
  EXPECT_EQ(voices(), 1);
  w_.destroy(menu);  // the source is on a child of what is destroyed
  step(1);
  EXPECT_EQ(voices(), 0);
}

// Here the component alone is destroyed and its object stays, a different path from destroying the
// object.
TEST_F(Mixer, ASourceDestroyedOnItsOwnFallsSilent) {
  auto* s = source("Music", make_clip("music", 5.0));
  s->play();
  w_.destroy(s);
  step(1);
  EXPECT_EQ(voices(), 0);
}

// The dump has two parts with different lifetimes: "audio" lists the sources that exist now, while
// "audio_events" lists what happened since the last dump and is emptied by it.
TEST_F(Mixer, DumpListsTheSourcesAndTheEventsSinceTheLastDump) {
  auto jump = make_clip("jump", 0.3);
  qe::GameObject* menu = w_.create_object("Menu");
  auto* music = source("Music", make_clip("music", 5.0), menu);
  auto* ball = source("Ball", make_clip("roll", 1.0));
  music->loop = true;
  music->set_volume(0.5f);
  music->play();
  ball->play_one_shot(jump);
  ball->stop();  // stops the one-shot: named by it, since the own clip does not play
  ball->stop();  // nothing sounds any more: no event
  step(2);
  music->play_one_shot(jump);
  // Two sounds of this source are playing, its own clip and the jump, yet one stop event results,
  // named by the own clip.
  w_.destroy(menu);
  step(1);

  qe::Json d = w_.dump_state("after the menu went");
  // Menu and its child are gone, so Ball is the one source left. The events below still carry the
  // path "Menu/Music" of the destroyed source.
  ASSERT_EQ(d["audio"].size(), 1u);
  const qe::Json& b = d["audio"][0];
  EXPECT_EQ(b["path"], "Ball");
  EXPECT_EQ(b["clip"], "roll");
  EXPECT_EQ(b["playing"], false);
  EXPECT_EQ(b["loop"], false);
  EXPECT_EQ(b["volume"], 1.0);
  const qe::Json expected = qe::Json::parse(R"([
    {"source": "Menu/Music", "clip": "music", "kind": "play"},
    {"source": "Ball", "clip": "jump", "kind": "one_shot"},
    {"source": "Ball", "clip": "jump", "kind": "stop"},
    {"source": "Menu/Music", "clip": "jump", "kind": "one_shot"},
    {"source": "Menu/Music", "clip": "music", "kind": "stop"}])");
  EXPECT_EQ(d["audio_events"], expected);
  EXPECT_EQ(d["audio_mixer"]["device"], "null");

  ball->loop = true;
  ball->play();
  step(1);
  d = w_.dump_state("later");
  // The earlier events went out with the first dump, so the new play stands alone.
  EXPECT_EQ(d["audio_events"], qe::Json::parse(R"([{"source": "Ball", "clip": "roll", "kind": "play"}])"));
  EXPECT_EQ(d["audio"][0]["playing"], true);
  EXPECT_EQ(d["audio"][0]["loop"], true);
  EXPECT_NEAR(d["audio"][0]["time"].get<double>(), 0.1, 1e-4);
  EXPECT_TRUE(w_.dump_state("again")["audio_events"].empty());
}

// No frame runs here, so the calls alone fill the list: kMaxEvents events are kept and the other
// 44 are counted as dropped. The dropped count starts again from 0 after a dump.
TEST_F(Mixer, EventsKeptBetweenDumpsAreBounded) {
  auto* s = source("Pads");
  auto jump = make_clip("jump", 0.1);
  const size_t n = qe::AudioSystem::kMaxEvents + 44;
  for (size_t i = 0; i < n; ++i) s->play_one_shot(jump);
  EXPECT_EQ(audio_->events().size(), qe::AudioSystem::kMaxEvents);
  qe::Json d = w_.dump_state("x");
  EXPECT_EQ(d["audio_mixer"]["events_dropped"], 44);
  EXPECT_EQ(w_.dump_state("y")["audio_mixer"]["events_dropped"], 0);
}

// Covers a null clip, a clip with no samples and a clip that has samples but a rate of 0; the last
// two give the same kind of message. None of them takes a voice or leaves an event.
TEST_F(Mixer, BadClipsPlayNothingAndSaySoOnce) {
  auto empty = make_clip("silence", 0);
  auto no_rate = make_clip("broken", 1.0);
  no_rate->sample_rate = 0;
  auto* s = source("Music");
  // The second round repeats each bad request, so a message logged on each call would be counted
  // twice. Setting the clip back to null at the end lets the next round begin with the no-clip
  // case again.
  for (int i = 0; i < 2; ++i) {
    s->play();
    s->play_one_shot(nullptr);
    s->play_one_shot(empty);
    s->clip = no_rate;
    s->play();
    s->clip = nullptr;
  }
  step(1);
  EXPECT_FALSE(s->is_playing());
  EXPECT_EQ(voices(), 0);
  EXPECT_TRUE(audio_->events().empty());
  EXPECT_EQ(w_.log().count("audio: Music was asked to play with no clip"), 1u);
  EXPECT_EQ(w_.log().count("audio: the clip 'silence' has no samples to play (Music)"), 1u);
  EXPECT_EQ(w_.log().count("audio: the clip 'broken' has no samples to play (Music)"), 1u);
}

TEST_F(MixerDevice, VolumeChangesReachWhatPlaysAtOnce) {
  auto* music = source("Music", make_clip("music", 5.0));
  music->volume = 0.8f;
  music->play();
  // A one-shot's gain is the source's volume times its own: 0.8 * 0.5 = 0.4. It keeps following
  // the source, so a volume of 0.25 brings it to 0.125.
  music->play_one_shot(make_clip("jump", 1.0), 0.5f);
  ASSERT_NE(heard_->find("music"), nullptr);
  EXPECT_FLOAT_EQ(heard_->find("music")->params.gain, 0.8f);
  EXPECT_FLOAT_EQ(heard_->find("jump")->params.gain, 0.4f);

  music->set_volume(0.25f);  // no frame in between
  EXPECT_FLOAT_EQ(heard_->find("music")->params.gain, 0.25f);
  EXPECT_FLOAT_EQ(heard_->find("jump")->params.gain, 0.125f);

  music->volume = 0.5f;  // written straight to the field: reaches the device within the frame
  music->loop = true;
  music->pitch = 1.5f;
  step(1);
  const auto* m = heard_->find("music");
  EXPECT_EQ(m->params, (qe::VoiceParams{0.5f, 1.5f, true}));
  EXPECT_EQ(heard_->find("jump")->params, (qe::VoiceParams{0.25f, 1.5f, false})) << "a one-shot never loops";

  // The device is told of parameters when they change, not on each frame, so the call count must
  // stand still here.
  const int calls = heard_->param_calls;
  step(3);
  EXPECT_EQ(heard_->param_calls, calls) << "nothing changed, nothing is sent";

  // Volumes above 1 are limited to 1 before they reach the device.
  music->set_volume(7);
  EXPECT_FLOAT_EQ(heard_->find("music")->params.gain, 1.0f);
  audio_->set_master_volume(0.3f);
  EXPECT_FLOAT_EQ(heard_->master, 0.3f);
  audio_->set_paused(true);
  EXPECT_TRUE(heard_->paused);
}

// Compares the device's count of sounding voices with the mixer's before each of 12 frames. That
// covers clips running out, a source destroyed part-way through its roll, and the 1.0 s music
// ending after ten frames.
TEST_F(MixerDevice, TheDeviceSoundsExactlyWhatTheMixerHolds) {
  auto jump = make_clip("jump", 0.3);
  auto* music = source("Music", make_clip("music", 1.0));
  auto* ball = source("Ball", make_clip("roll", 0.5));
  music->play();
  step(2);
  music->play();
  // The restart is a second start from offset 0 under the same record, not a new voice beside the
  // old one.
  EXPECT_EQ(heard_->find("music")->starts, 2);
  EXPECT_EQ(heard_->find("music")->offset, 0.0);
  ball->play();
  ball->play_one_shot(jump);
  ball->play_one_shot(jump);
  for (int f = 0; f < 12; ++f) {
    EXPECT_EQ(heard_->sounding(), voices()) << "frame " << f;
    if (f == 2) w_.destroy(&ball->game_object());
    step(1);
  }
  EXPECT_EQ(heard_->sounding(), 0);
}

// A clip with no samples is passed over, so the device is not asked to prepare it.
TEST_F(MixerDevice, PreloadMakesTheBufferAheadOfTheFirstPlay) {
  auto music = make_clip("music", 1.0);
  audio_->preload(music);
  audio_->preload(make_clip("silence", 0));
  EXPECT_EQ(heard_->prepared, std::vector<std::string>{"music"});
}

// Together with "first" this starts kVoiceCount + 3 one-shots, three more than fit, so the oldest
// three lose their voices and "first" is among them.
TEST_F(MixerDevice, WhenVoicesRunOutTheOldestOneShotGivesWay) {
  auto* pads = source("Pads");
  pads->play_one_shot(make_clip("first", 5.0));
  for (int i = 1; i < qe::AudioDevice::kVoiceCount + 3; ++i) pads->play_one_shot(make_clip("pad", 5.0));
  EXPECT_EQ(voices(), qe::AudioDevice::kVoiceCount);
  EXPECT_EQ(heard_->find("first"), nullptr);

  // Sources' own clips are never taken: with every voice held by one, a new sound is dropped and logged.
  for (int i = 0; i < qe::AudioDevice::kVoiceCount; ++i)
    source("S" + std::to_string(i), make_clip("loop", 5.0))->play();
  // Each source's own clip took a voice from a pad, so no one-shot is left to give way to the next
  // sound.
  EXPECT_EQ(heard_->find("pad"), nullptr);
  auto* extra = source("Extra", make_clip("late", 1.0));
  extra->play();
  // A sound that gets no voice leaves its source not playing, rather than waiting for one to come
  // free.
  EXPECT_FALSE(extra->is_playing());
  EXPECT_TRUE(
      w_.log().contains("audio: every voice is taken by a playing clip; 'late' on Extra is not played"));
}

TEST_F(Mixer, SteadyFramesAllocateNothing) {
  auto jump = make_clip("jump", 0.35);
  auto* music = source("Music", make_clip("music", 0.5));
  music->loop = true;
  music->play();
  auto* ball = source("Ball");
  for (int i = 0; i < 4; ++i) ball->play_one_shot(jump);
  // Lets the sounds get started before counting begins, so that setting up is not measured.
  step(2);
  qe_test::CountAllocations count;
  for (int i = 0; i < 100; ++i) {
    music->set_volume(1.0f - i * 0.01f);  // a fade out, as the game does it
    // Called directly instead of through step(), which keeps the rest of the world's frame out of
    // the count. The loop still takes in volume changes, music wrapping round and the four
    // one-shots ending.
    audio_->after_frame();
    (void)music->is_playing();
  }
  EXPECT_EQ(count.count(), 0);
  EXPECT_EQ(voices(), 1);  // the one-shots ended on the way
}

}  // namespace
