// The start panel's music: C major, 100 bpm, 8 bars. A warm pad and a round bass carry the chords, an
// electric piano ripples through them, and a soft flute sings the tune over brushed-sounding drums.

#include <cmath>
#include <string_view>

#include "clips.h"
#include "drums.h"
#include "score.h"
#include "voices.h"

namespace quillane::synth {

namespace {

// I V vi IV, then vi IV I V, which leads back to the first bar.
constexpr std::string_view kChords =
    "G3+C4+E4:4 | G3+B3+D4 | A3+C4+E4 | A3+C4+F4 | A3+C4+E4 | A3+C4+F4 | G3+C4+E4 | G3+B3+D4";

constexpr std::string_view kBass =
    "C2:3 G2:1 | G2:3 D3:1 | A2:3 E2:1 | F2:3 C3:1 | A2:3 E2:1 | F2:3 C3:1 | C2:3 G2:1 | G2:2 A2:1 B2:1";

constexpr std::string_view kTune =
    "E5:1.5 D5:.5 C5:1 G4:1 | D5:1.5 B4:.5 G4:2 | C5:1 E5:1 A5:1.5 G5:.5 | F5:1 E5:1 C5:2 | "
    "E5:1.5 D5:.5 C5:1 E5:1 | F5:1.5 E5:.5 C5:1 A4:1 | G4:1 C5:1 E5:1 G5:1 | D5:2 B4:1 r:1";

void play_pad(LoopBuffer& mix, const Loop& loop) {
  const Timbre warm([](int k) { return std::exp(-0.35f * static_cast<float>(k)) / static_cast<float>(k); },
                    150, 500);
  Tone tone{.bright = &warm, .env = {.attack = 0.35f, .release = 0.7f}, .voices = 2, .detune = 7.0f};
  Instrument pad([&](float hz, int gate, std::vector<float>& out) { render_tone(tone, hz, gate, out); });
  // Held to the bar line: each chord fades out under the next one coming in.
  play_score(mix, loop, pad, kChords, 0.16f, 1.0);
}

void play_piano(LoopBuffer& mix, const Loop& loop) {
  const Fm fm{.ratio = 1.0f,
              .index = 1.3f,
              .index_decay = 0.25f,
              .env = {.attack = 0.003f, .decay = 0.35f, .sustain = 0.0f, .release = 0.25f}};
  Instrument piano([&](float hz, int gate, std::vector<float>& out) { render_fm(fm, hz, gate, out); });
  // Low, high, middle, high: the chord rocks gently in eighths, an octave above the pad.
  constexpr int kOrder[] = {0, 2, 1, 2, 0, 2, 1, 2};
  constexpr float kAccent[] = {1.0f, 0.55f, 0.75f, 0.55f, 0.85f, 0.55f, 0.75f, 0.55f};
  const auto chords = parse_score(kChords);
  for (int bar = 0; bar < loop.bars(); ++bar) {
    const auto& pitches = chords[static_cast<size_t>(bar)].pitches;
    for (int e = 0; e < 8; ++e) {
      const int pitch = pitches[static_cast<size_t>(kOrder[e])] + 12;
      piano.play(mix, loop.at(bar * 4 + e * 0.5), pitch, loop.span(0.5), 0.12f * kAccent[e]);
    }
  }
}

void play_bass(LoopBuffer& mix, const Loop& loop) {
  const Timbre round([](int k) { return k == 1 ? 1.0f : k == 2 ? 0.35f : k == 3 ? 0.12f : 0.0f; }, 40, 200);
  Tone tone{.bright = &round, .env = {.attack = 0.012f, .decay = 0.9f, .sustain = 0.55f, .release = 0.12f}};
  Instrument bass([&](float hz, int gate, std::vector<float>& out) { render_tone(tone, hz, gate, out); });
  play_score(mix, loop, bass, kBass, 0.42f, 0.92);
}

void play_tune(LoopBuffer& mix, const Loop& loop) {
  // A triangle with a touch of second harmonic: a flute's breathy roundness.
  const Timbre flute([](int k) { return k == 2  ? 0.12f
                                        : k % 2 ? 1.0f / static_cast<float>(k * k)
                                                : 0.0f; },
                     300, 1000);
  Tone tone{.bright = &flute,
            .env = {.attack = 0.03f, .decay = 0.6f, .sustain = 0.75f, .release = 0.18f},
            .vibrato_hz = 5.0f,
            .vibrato_cents = 14.0f};
  Instrument lead([&](float hz, int gate, std::vector<float>& out) { render_tone(tone, hz, gate, out); });
  lead.set_echo(loop.at(0.75), 0.3f);
  play_score(mix, loop, lead, kTune, 0.3f, 0.88);
}

void play_drums(LoopBuffer& mix, const Loop& loop) {
  const auto soft_kick = kick(90.0f, 48.0f, 0.14f, 0.25f);
  const auto rim = snare(240.0f, 2600.0f, 0.07f);
  const auto grain = shaker();
  for (int bar = 0; bar < loop.bars(); ++bar) {
    const double b = bar * 4.0;
    mix.add(loop.at(b), soft_kick, 0.5f);
    mix.add(loop.at(b + 2.0), soft_kick, 0.42f);
    if (bar == loop.bars() - 1) mix.add(loop.at(b + 3.5), soft_kick, 0.3f);  // a nudge into the top again
    mix.add(loop.at(b + 1.0), rim, 0.14f);
    mix.add(loop.at(b + 3.0), rim, 0.14f);
    for (int e = 0; e < 8; ++e) mix.add(loop.at(b + e * 0.5), grain, e % 2 ? 0.08f : 0.045f);
  }
}

}  // namespace

std::vector<float> menu_music() {
  const Loop loop(100.0, 8);
  LoopBuffer mix(loop.length());
  play_pad(mix, loop);
  play_piano(mix, loop);
  play_bass(mix, loop);
  play_tune(mix, loop);
  play_drums(mix, loop);
  return std::move(mix.data());
}

}  // namespace quillane::synth
