// The run's music: G major, 16 bars lasting exactly 31 s (about 124 bpm). run_music_1 drives:
// four-on-the-floor kick, octave bass, a pumping pad and a plucked lead. run_music_2 comes in 31 s into a
// run, on top of the first: one time round of run_music_1 is 31 s, so the layer enters on its first bar and
// stays in step. The layer brings sixteenth arpeggios, a bell counter-melody, claps, shakers and a riser into
// the top.

#include <cmath>
#include <string_view>

#include "clips.h"
#include "drums.h"
#include "score.h"
#include "voices.h"

namespace quillane::synth {

namespace {

Loop run_loop() {
  return Loop(64 * 60.0 / 31.0, 16);
}

// I V vi IV twice, then vi IV I V twice: the second half lifts, and its V leads round to the top.
constexpr std::string_view kChords =
    "G3+B3+D4:4 | F#3+A3+D4 | G3+B3+E4 | G3+C4+E4 | G3+B3+D4 | F#3+A3+D4 | G3+B3+E4 | G3+C4+E4 | "
    "G3+B3+E4 | G3+C4+E4 | G3+B3+D4 | F#3+A3+D4 | G3+B3+E4 | G3+C4+E4 | G3+B3+D4 | F#3+A3+D4";
// The chords are voiced close together for the pad, so their lowest notes are not always their roots.
constexpr std::string_view kRoots =
    "G2:4 | D2 | E2 | C2 | G2 | D2 | E2 | C2 | E2 | C2 | G2 | D2 | E2 | C2 | G2 | D2";

constexpr std::string_view kLead =
    "B4:.5 D5:.5 G5:1 F#5:.5 G5:.5 D5:1 | A4:.5 D5:.5 F#5:1 E5:.5 F#5:.5 A5:1 | "
    "G5:1 F#5:.5 E5:.5 B4:1 E5:1 | E5:.5 D5:.5 C5:.5 D5:.5 E5:1.5 r:.5 | "
    "B4:.5 D5:.5 G5:1 F#5:.5 G5:.5 D5:1 | A4:.5 D5:.5 F#5:1 E5:.5 F#5:.5 A5:1 | "
    "G5:1 F#5:.5 E5:.5 B4:1 E5:1 | C5:.5 E5:.5 G5:1 A5:1 G5:1 | "
    "B5:1.5 A5:.5 G5:1 E5:1 | G5:1.5 E5:.5 C5:1 E5:1 | D5:.5 G5:.5 B5:1 A5:.5 G5:.5 D5:1 | "
    "F#5:1.5 E5:.5 D5:1 A4:1 | E5:.5 G5:.5 B5:1.5 A5:.5 G5:1 | E5:1 G5:1 C6:1 B5:1 | "
    "G5:1 B5:1 D6:1 B5:1 | A5:1.5 F#5:.5 D5:1 r:1";

constexpr std::string_view kBells =
    "G5:4 | F#5:4 | E5:4 | E5:2 G5:2 | G5:2 B5:2 | A5:2 F#5:2 | G5:2 B5:2 | C6:2 E6:2 | "
    "B5:2 G5:2 | C6:2 G5:2 | D6:2 B5:2 | A5:4 | B5:2 E6:2 | E6:2 C6:2 | D6:2 B5:2 | A5:2 F#5:2";

float saw(int k) {
  return 1.0f / static_cast<float>(k);
}
float square(int k) {
  return k % 2 ? 1.0f / static_cast<float>(k) : 0.0f;
}
float triangle(int k) {
  return k % 2 ? 1.0f / static_cast<float>(k * k) : 0.0f;
}

void play_pad(LoopBuffer& mix, const Loop& loop) {
  const Timbre bright([](int k) { return saw(k) * std::exp(-0.12f * static_cast<float>(k)); }, 150, 500);
  Tone tone{.bright = &bright, .env = {.attack = 0.03f, .release = 0.3f}, .voices = 3, .detune = 9.0f};
  Instrument pad([&](float hz, int gate, std::vector<float>& out) {
    render_tone(tone, hz, gate, out);
    pump(out, loop.beat_samples(), 0.65f, 0.11f);
  });
  play_score(mix, loop, pad, kChords, 0.13f, 0.97);
}

void play_bass(LoopBuffer& mix, const Loop& loop) {
  const Timbre edge(saw, 40, 200, 24);
  const Timbre round([](int k) { return k == 1 ? 1.0f : k == 2 ? 0.25f : 0.0f; }, 40, 200);
  Tone tone{.bright = &edge,
            .soft = &round,
            .mellow = 0.07f,
            .env = {.attack = 0.004f, .decay = 0.25f, .sustain = 0.45f, .release = 0.05f}};
  Instrument bass([&](float hz, int gate, std::vector<float>& out) { render_tone(tone, hz, gate, out); });
  const auto roots = parse_score(kRoots);
  for (int bar = 0; bar < loop.bars(); ++bar) {
    const int root = roots[static_cast<size_t>(bar)].pitches[0];
    for (int e = 0; e < 8; ++e) {
      const int pitch = root + (e % 2 ? 12 : 0);  // the octave jump on the offbeat is what drives it
      bass.play(mix, loop.at(bar * 4 + e * 0.5), pitch, loop.span(0.42), e % 2 ? 0.3f : 0.38f);
    }
  }
}

void play_lead(LoopBuffer& mix, const Loop& loop) {
  const Timbre edge(square, 300, 1200);
  const Timbre round(triangle, 300, 1200);
  Tone tone{.bright = &edge,
            .soft = &round,
            .mellow = 0.15f,
            .env = {.attack = 0.006f, .decay = 0.35f, .sustain = 0.45f, .release = 0.09f},
            .voices = 2,
            .detune = 6.0f};
  Instrument lead([&](float hz, int gate, std::vector<float>& out) { render_tone(tone, hz, gate, out); });
  lead.set_echo(loop.at(0.75), 0.3f);
  play_score(mix, loop, lead, kLead, 0.2f, 0.85);
}

void play_drums(LoopBuffer& mix, const Loop& loop) {
  const auto thump = kick(125.0f, 46.0f, 0.17f, 0.5f);
  const auto crack = snare(190.0f, 2200.0f, 0.12f);
  const auto closed = hat(0.03f, 0x4a7);
  const auto open = hat(0.13f, 0x0be);
  for (int bar = 0; bar < loop.bars(); ++bar) {
    const double b = bar * 4.0;
    for (int beat = 0; beat < 4; ++beat) {
      mix.add(loop.at(b + beat), thump, 0.62f);
      const bool open_hat = beat == 3 && bar % 2 == 1;
      mix.add(loop.at(b + beat + 0.5), open_hat ? open : closed, open_hat ? 0.1f : 0.12f);
    }
    mix.add(loop.at(b + 1), crack, 0.34f);
    const bool fill = bar % 8 == 7;
    if (!fill) {
      mix.add(loop.at(b + 3), crack, 0.34f);
      continue;
    }
    // Every eighth bar rolls into the next: sixteenths that grow louder.
    for (int s = 0; s < 4; ++s)
      mix.add(loop.at(b + 3 + s * 0.25), crack, 0.16f + 0.06f * static_cast<float>(s));
  }
}

void play_arpeggio(LoopBuffer& mix, const Loop& loop) {
  const Timbre edge([](int k) { return saw(k) * std::exp(-0.08f * static_cast<float>(k)); }, 300, 1000);
  const Timbre round(triangle, 300, 1000);
  Tone tone{.bright = &edge,
            .soft = &round,
            .mellow = 0.05f,
            .env = {.attack = 0.003f, .decay = 0.12f, .sustain = 0.0f, .release = 0.06f}};
  Instrument pluck([&](float hz, int gate, std::vector<float>& out) { render_tone(tone, hz, gate, out); });
  constexpr int kOrder[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
  constexpr float kAccent[] = {1.0f, 0.6f, 0.75f, 0.6f};
  pluck.set_echo(loop.at(0.75), 0.25f);
  const auto chords = parse_score(kChords);
  for (int bar = 0; bar < loop.bars(); ++bar) {
    const auto& p = chords[static_cast<size_t>(bar)].pitches;
    const int tones[] = {p[0] + 12, p[1] + 12, p[2] + 12, p[0] + 24};
    for (int s = 0; s < 16; ++s) {
      pluck.play(mix, loop.at(bar * 4 + s * 0.25), tones[kOrder[s]], loop.span(0.2), 0.13f * kAccent[s % 4]);
    }
  }
}

void play_bells(LoopBuffer& mix, const Loop& loop) {
  const Fm fm{.ratio = 3.0f,
              .index = 1.1f,
              .index_decay = 0.25f,
              .index_top_hz = 900.0f,
              .env = {.attack = 0.004f, .decay = 0.8f, .sustain = 0.0f, .release = 0.4f}};
  Instrument bell([&](float hz, int gate, std::vector<float>& out) { render_fm(fm, hz, gate, out); });
  bell.set_echo(loop.at(1.5), 0.2f);
  play_score(mix, loop, bell, kBells, 0.16f, 0.9);
}

void play_percussion(LoopBuffer& mix, const Loop& loop) {
  const auto hands = clap();
  const auto grain = shaker();
  const auto wash = cymbal(0.45f);
  constexpr float kAccent[] = {0.5f, 0.3f, 1.0f, 0.4f};
  for (int bar = 0; bar < loop.bars(); ++bar) {
    const double b = bar * 4.0;
    mix.add(loop.at(b + 1), hands, 0.3f);
    mix.add(loop.at(b + 3), hands, 0.3f);
    for (int s = 0; s < 16; ++s) mix.add(loop.at(b + s * 0.25), grain, 0.12f * kAccent[s % 4]);
  }
  mix.add(loop.at(0), wash, 0.16f);
  mix.add(loop.at(32), wash, 0.13f);
}

// Noise swept up through a band over the last bar, growing, and gone just as the top comes round.
void play_riser(LoopBuffer& mix, const Loop& loop) {
  const int from = loop.at(loop.beats() - 4);
  const int length = loop.length() - from;
  std::vector<float> rise(static_cast<size_t>(length));
  Noise noise(0x7153);
  Svf band;
  const int fade = seconds(0.03);
  for (int i = 0; i < length; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(length);
    if (i % 32 == 0) band.tune(500.0f * std::exp2(3.5f * t), 1.5f);
    const float out_ramp =
        i > length - fade ? static_cast<float>(length - i) / static_cast<float>(fade) : 1.0f;
    rise[static_cast<size_t>(i)] = band.step(noise.next()).band * t * t * out_ramp;
  }
  mix.add(from, rise, 0.35f);
}

}  // namespace

std::vector<float> run_music_1() {
  const Loop loop = run_loop();
  LoopBuffer mix(loop.length());
  play_pad(mix, loop);
  play_bass(mix, loop);
  play_lead(mix, loop);
  play_drums(mix, loop);
  return std::move(mix.data());
}

std::vector<float> run_music_2() {
  const Loop loop = run_loop();
  LoopBuffer mix(loop.length());
  play_arpeggio(mix, loop);
  play_bells(mix, loop);
  play_percussion(mix, loop);
  play_riser(mix, loop);
  return std::move(mix.data());
}

}  // namespace quillane::synth
