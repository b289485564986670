// The OpenAL device. Most machines that run the tests have no sound card: opening one must fall back to the
// null device quietly. When ctest points OpenAL at its file writer (QE_AUDIO_WAVE_FILE), the smoke test must
// run and the file must hold the sound that was played.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "audio_fixture.h"

namespace {

// Counts matching lines over the whole log, so a message that was repeated shows up as more than
// one.
size_t lines_with(const qe::Log& log, const std::string& part) {
  size_t n = 0;
  for (const std::string& l : log.since(0)) n += l.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// Asks for an output name that does not exist, which makes the failure certain even on a machine
// with a sound card. The fallback must log one line and nothing else, and clips must still keep
// time.
TEST(OpenAlFallback, AnOutputThatCannotOpenLeavesTheGameSilentAndWorking) {
  qe_test::AudioRegistry types;
  qe::World w(types.reg);
  auto* audio = w.add_subsystem(qe::make_audio_system(true, "no such sound output"));
  EXPECT_FALSE(audio->audible());
  EXPECT_STREQ(audio->device_name(), "null");
  EXPECT_EQ(lines_with(w.log(), "no sound device could be opened"), 1u);
  EXPECT_EQ(w.log().since(0).size(), 1u);

  auto* s = w.create_object("Music")->add_component<qe::AudioSource>();
  s->clip = qe_test::make_clip("music", 1.0);
  s->play();
  w.run_frames(3, qe_test::kFrame);
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
}

TEST(OpenAlFallback, TheDefaultOutputOpensOrFallsBackWithOneLine) {
  qe_test::AudioRegistry types;
  qe::World w(types.reg);
  auto* audio = w.add_subsystem(qe::make_audio_system(true));
  // Ties the log to the outcome, so the test holds with or without a sound card.
  EXPECT_EQ(lines_with(w.log(), "no sound device could be opened"), audio->audible() ? 0u : 1u);
}

// A sine with a peak of 12000. The hum at full volume and the beep at half reach at most 12000 +
// 6000 = 18000 together, inside the 16-bit range.
std::shared_ptr<qe::AudioClip> tone(const std::string& name, double seconds, double hz) {
  auto c = std::make_shared<qe::AudioClip>();
  c->name = name;
  c->sample_rate = 22050;
  c->samples.resize(size_t(seconds * c->sample_rate));
  for (size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = int16_t(12000 * std::sin(2 * M_PI * hz * double(i) / c->sample_rate));
  return c;
}

// The loudest 16-bit sample of a WAVE file's data chunk.
int peak_of_wave(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string b{std::istreambuf_iterator<char>(in), {}};
  // Skips "RIFF", the size and "WAVE", then walks the chunks, each a 4-byte id and a 4-byte size,
  // because others may come before the data.
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = uint32_t(uint8_t(b[at + 4])) | uint32_t(uint8_t(b[at + 5])) << 8 |
                          uint32_t(uint8_t(b[at + 6])) << 16 | uint32_t(uint8_t(b[at + 7])) << 24;
    if (b.compare(at, 4, "data") == 0) {
      int peak = 0;
      // Bounded by the file's length as well as the chunk's stated size, so a size larger than the
      // file cannot lead to a read past the end.
      for (size_t i = at + 8; i + 1 < b.size() && i < at + 8 + size; i += 2)
        peak = std::max(peak,
                        std::abs(int(int16_t(uint16_t(uint8_t(b[i])) | uint16_t(uint8_t(b[i + 1])) << 8))));
      return peak;
    }
    at += 8 + size;
  }
  // No data chunk was found; -1 is below any real peak and fails the caller's check.
  return -1;
}

TEST(OpenAl, PlaysOneShotsOverAClipThroughPauseAndVolume) {
  const char* wave = std::getenv("QE_AUDIO_WAVE_FILE");
  {
    qe_test::AudioRegistry types;
    qe::World w(types.reg);
    auto* audio = w.add_subsystem(qe::make_audio_system(true));
    if (!audio->audible()) {
      // FAIL and GTEST_SKIP both return from the test. Lacking a device is a reason to skip unless
      // the file writer was requested, when it must be an error.
      if (wave) FAIL() << "OpenAL was given its file writer but opened no device";
      GTEST_SKIP() << "no sound device on this machine";
    }
    EXPECT_STREQ(audio->device_name(), "openal");
    auto* s = w.create_object("Music")->add_component<qe::AudioSource>();
    s->clip = tone("hum", 0.25, 220);
    s->loop = true;
    audio->preload(s->clip);
    s->play();
    // Sleeps for as long as the world's frame claims to last, because the device plays in real
    // time while the mixer counts frame time.
    auto frame = [&](int n) {
      for (int i = 0; i < n; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        w.frame(0.01f);
      }
    };
    frame(5);
    s->play_one_shot(tone("beep", 0.1, 880), 0.5f);
    audio->set_paused(true);
    frame(5);
    audio->set_paused(false);
    s->set_volume(0.8f);
    audio->set_master_volume(0.9f);
    // 0.15 s unpaused is enough for the 0.1 s beep to finish while the hum loops on.
    frame(15);
    EXPECT_TRUE(s->is_playing());
    s->loop = false;
    // With looping off, at most 0.25 s of the hum remains, and 30 frames give it 0.3 s.
    frame(30);
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(audio->voices_in_use(), 0);
  }  // the world closes the device, and the file writer finishes its file
  // Read after the block above has ended, since the file is complete once the world has closed the
  // device.
  if (wave) {
    EXPECT_GT(peak_of_wave(wave), 2000) << "the file " << wave << " holds no sound";
  }
}

}  // namespace
