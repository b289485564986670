/*
 * Checks generated sound clips and the WAV writer, with no audio device involved. A table gives
 * the looping flag and the length limits expected for the named clips, and the clip tests walk it,
 * measuring peak, offset, loudness and the steps between samples. Clips are fetched through a
 * cache, so the tests share one copy of what they measure. The file tests write clips into a
 * temporary folder and check the header and samples byte by byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "sound_assets.h"

namespace {

using quillane::make_sound_clip;
using quillane::PcmClip;

constexpr int kFull = 32767;
// One decibel below full scale: 32767 * 0.8913, cut down to 29203. Peaks are held to this, which
// leaves headroom under the 16-bit limit.
const int kMinusOneDb = static_cast<int>(kFull * std::pow(10.0, -1.0 / 20.0));

// Lengths are inclusive limits in seconds. `loops` also picks the test that applies: looping clips
// are checked at the join of end and start, the others for silence at both ends.
struct Expected {
  const char* name;
  double min_s, max_s;
  bool loops;
};
// clang-format off
constexpr Expected kClips[] = {
    {"menu_music",  15.0, 40.0, true},
    {"run_music_1", 15.0, 40.0, true},
    {"run_music_2", 15.0, 40.0, true},
    {"crash",       0.7,  1.3,  false},
    {"crash_hit",   0.3,  0.7,  false},
    {"jump",        0.25, 0.45, false},
    {"pickup",      0.18, 0.35, false},
    {"click",       0.02, 0.09, false},
    {"purchase",    0.45, 0.8,  false},
    {"no_coins",    0.2,  0.4,  false},
    {"wind",        1.5,  3.0,  true},
};
// clang-format on

// Music takes tens of milliseconds to make; each clip is made once for the whole program.
const PcmClip& clip(const std::string& name) {
  // References into a std::map survive later insertions, so a test can hold two clips at once. The
  // map has no lock: call this from the test's own thread, and let worker threads call
  // make_sound_clip themselves.
  static std::map<std::string, PcmClip> made;
  auto it = made.find(name);
  if (it == made.end()) it = made.emplace(name, make_sound_clip(name)).first;
  return it->second;
}

double seconds(const PcmClip& c) {
  return static_cast<double>(c.samples.size()) / c.sample_rate;
}

int peak(const PcmClip& c) {
  int p = 0;
  // Widened to int before the sign is dropped: -32768 becomes 32768, which int16_t cannot hold.
  for (int16_t s : c.samples) p = std::max(p, std::abs(static_cast<int>(s)));
  return p;
}

// The average sample, which is the clip's constant offset from zero. An empty clip gives 0/0, a
// NaN, and a comparison with NaN fails the test; rms() behaves the same way.
double mean(const PcmClip& c) {
  double sum = 0;
  for (int16_t s : c.samples) sum += s;
  return sum / static_cast<double>(c.samples.size());
}

double rms(const PcmClip& c) {
  double sum = 0;
  for (int16_t s : c.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(c.samples.size()));
}

TEST(SoundClips, NamesAreTheGamesClipsInOrder) {
  std::vector<std::string> expected;
  for (const auto& e : kClips) expected.emplace_back(e.name);
  // Comparing vectors checks order and count too, so a new clip needs its row in kClips at the
  // matching position.
  EXPECT_EQ(quillane::sound_clip_names(), expected);
}

TEST(SoundClips, EachIsAudibleOfPlausibleLengthAndBelowFullScaleWithNoOffset) {
  for (const auto& e : kClips) {
    SCOPED_TRACE(e.name);
    const PcmClip& c = clip(e.name);
    EXPECT_EQ(c.name, e.name);
    EXPECT_EQ(c.sample_rate, 22050);
    EXPECT_EQ(c.loops, e.loops);
    EXPECT_GE(seconds(c), e.min_s);
    EXPECT_LE(seconds(c), e.max_s);
    EXPECT_LE(peak(c), kMinusOneDb);
    EXPECT_GT(rms(c), kFull * 0.01);  // -40 dBFS: something is really playing
    // The offset must stay within about 32 steps of zero, a thousandth of full scale.
    EXPECT_LT(std::abs(mean(c)), kFull * 0.001);
  }
}

TEST(SoundClips, EffectsStartAndEndOnSilence) {
  for (const auto& e : kClips) {
    if (e.loops) continue;
    SCOPED_TRACE(e.name);
    const auto& s = clip(e.name).samples;
    // Integer division makes the limit 163. A clip that began or ended far from zero would jump
    // there from silence, which is heard as a click.
    EXPECT_LT(std::abs(s.front()), kFull / 200);
    EXPECT_LT(std::abs(s.back()), kFull / 200);
  }
}

// Takes in each looping row, so "wind" is checked as well as the music.
TEST(SoundClips, MusicJoinsEndToStartAsSmoothlyAsItFlowsElsewhere) {
  for (const auto& e : kClips) {
    if (!e.loops) continue;
    SCOPED_TRACE(e.name);
    const auto& s = clip(e.name).samples;
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    // Finds the step that about 99% of the steps do not exceed, without sorting them all. For a 31
    // s clip there are 683549 steps and the index is 676713. Using the largest step instead would
    // let one sharp attack excuse a rough join.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const int usual_step = steps[steps.size() * 99 / 100];
    // The jump heard each time round, when the last sample is followed by the first.
    const int join = std::abs(s.front() - s.back());
    EXPECT_LE(join, usual_step);
    // Sound on both sides of the join, so the check above means something.
    EXPECT_GT(std::abs(s.front()) + std::abs(s.back()) + std::abs(s[1]) + std::abs(s[s.size() - 2]), 0);
  }
}

// The second run music comes in 31 s into a run on top of the first: it must be as long as the first, one
// time round must be 31 s so it enters on the first's bar one, and the two together must not clip.
TEST(SoundClips, SecondRunMusicLayersOverTheFirstInStep) {
  const PcmClip& first = clip("run_music_1");
  const PcmClip& second = clip("run_music_2");
  // Must stop the test on a mismatch, because the loop below indexes both clips by the first one's
  // length.
  ASSERT_EQ(first.samples.size(), second.samples.size());
  EXPECT_EQ(first.samples.size(), 31u * 22050u);
  // The sum of two int16_t values is an int, so it cannot wrap: 20000 + 20000 is seen as 40000 and
  // fails the limit.
  int together = 0;
  for (size_t i = 0; i < first.samples.size(); ++i)
    together = std::max(together, std::abs(first.samples[i] + second.samples[i]));
  EXPECT_LE(together, kMinusOneDb);
}

// Three clips are made on threads of their own, which std::launch::async forces, while clip() may
// be making others here. Comparing whole sample vectors would show randomness or state shared
// between the calls.
TEST(SoundClips, SameSamplesEveryTimeAndFromAnyThread) {
  auto menu = std::async(std::launch::async, [] { return make_sound_clip("menu_music"); });
  auto run = std::async(std::launch::async, [] { return make_sound_clip("run_music_2"); });
  auto jump = std::async(std::launch::async, [] { return make_sound_clip("jump"); });
  EXPECT_EQ(menu.get().samples, clip("menu_music").samples);
  EXPECT_EQ(run.get().samples, clip("run_music_2").samples);
  EXPECT_EQ(jump.get().samples, clip("jump").samples);
}

// Names must match exactly: a change of case or a trailing space makes the name unknown.
TEST(SoundClips, UnknownNamesGiveAnEmptyClip) {
  for (const char* name : {"", "Menu_Music", "menu_music ", "explosion"}) {
    SCOPED_TRACE(name);
    const PcmClip c = make_sound_clip(name);
    EXPECT_TRUE(c.samples.empty());
    EXPECT_FALSE(c.loops);
  }
}

// Reads up to four bytes, lowest first: 22 56 00 00 in hex gives 0x5622, which is 22050. The cast
// to unsigned char stops bytes from 0x80 up from being sign-extended over the higher bits.
uint32_t le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

class SoundWavFile : public ::testing::Test {
 protected:
  // A folder of its own for each test, so tests run side by side (ctest -j) never share files.
  std::filesystem::path dir_ =
      std::filesystem::path(testing::TempDir()) /
      ("quillane_sound_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
       std::to_string(std::random_device{}()));
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps the bytes as written, with no newline translation. A file that cannot be
  // opened reads as an empty string, which then fails the size checks.
  std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(SoundWavFile, HeaderDescribesSixteenBitMonoAndSamplesReadBack) {
  // The values cover both extremes and the byte order: 256 is stored as 00 01 and would read back
  // as 1 if the bytes were swapped.
  PcmClip c{"test", 22050, {0, 1, -1, 32767, -32768, 256, -257}, false};
  ASSERT_TRUE(quillane::write_wav(c, dir_ / "t.wav"));
  const std::string b = read(dir_ / "t.wav");
  const uint32_t data_bytes = static_cast<uint32_t>(c.samples.size() * 2);
  // Seven samples make 14 data bytes and a file of 58. A shorter file must end the test here,
  // since the reads below index the string directly.
  ASSERT_EQ(b.size(), 44 + data_bytes);
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  // The RIFF size leaves out the 8 bytes of its own id and size field, so it is 44 - 8 = 36 plus
  // the data.
  EXPECT_EQ(le(b, 4, 4), 36 + data_bytes);
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(b, 16, 4), 16u);
  EXPECT_EQ(le(b, 20, 2), 1u);  // PCM
  EXPECT_EQ(le(b, 22, 2), 1u);  // mono
  EXPECT_EQ(le(b, 24, 4), 22050u);
  // Bytes per second: 22050 samples of 2 bytes.
  EXPECT_EQ(le(b, 28, 4), 44100u);
  EXPECT_EQ(le(b, 32, 2), 2u);
  EXPECT_EQ(le(b, 34, 2), 16u);
  EXPECT_EQ(b.substr(36, 4), "data");
  EXPECT_EQ(le(b, 40, 4), data_bytes);
  for (size_t i = 0; i < c.samples.size(); ++i) {
    // The cast brings the sign back: -1 is stored as FF FF, read as 65535 and becomes -1 again.
    EXPECT_EQ(static_cast<int16_t>(le(b, 44 + 2 * i, 2)), c.samples[i]) << "sample " << i;
  }
}

TEST_F(SoundWavFile, EmptyClipIsAValidFileAndAnUnwritablePathFails) {
  // An unknown name yields a clip with no samples, so the file is the 44-byte header alone.
  ASSERT_TRUE(quillane::write_wav(make_sound_clip("no such clip"), dir_ / "empty.wav"));
  const std::string b = read(dir_ / "empty.wav");
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(le(b, 40, 4), 0u);

  // The writer does not create missing folders; it returns false. A sample rate of 0 is refused
  // too, even with samples present.
  EXPECT_FALSE(quillane::write_wav(clip("click"), dir_ / "missing folder" / "click.wav"));
  EXPECT_FALSE(quillane::write_wav(PcmClip{"bad", 0, {1, 2}, false}, dir_ / "bad.wav"));
}

}  // namespace
