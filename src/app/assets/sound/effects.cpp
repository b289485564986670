// The game's one-shot sounds. Each starts on a rounded attack and ends faded to silence, so none clicks
// however it is cut into the mix.

#include <algorithm>
#include <cmath>

#include "clips.h"
#include "dsp.h"
#include "voices.h"

namespace quillane::synth {

namespace {

// Rises from exactly zero, so a clip's first sample is silence.
float ramp_in(int i, int length) {
  return i < length ? static_cast<float>(i) / static_cast<float>(length) : 1.0f;
}

// A linear fade over the last fade_s of the clip.
void fade_out(std::vector<float>& x, float fade_s) {
  const int n = static_cast<int>(x.size());
  const int fade = std::min(n, seconds(fade_s));
  for (int i = 0; i < fade; ++i)
    x[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(fade);
}

// A struck partial: sine at hz from `at`, rising over attack_s, then an exponential decay.
void add_partial(std::vector<float>& x, int at, float hz, float decay_s, float gain,
                 float attack_s = 0.002f) {
  const int n = std::min(static_cast<int>(x.size()) - at, seconds(decay_s * 6.0f));
  const uint32_t step = phase_step(hz);
  const float fall = std::exp(-1.0f / (decay_s * kRate));
  const int attack = std::max(1, seconds(attack_s));
  const Wavetable& sine_wave = sine();
  uint32_t phase = 0;
  float level = gain;
  for (int i = 0; i < n; ++i) {
    x[static_cast<size_t>(at + i)] += sine_wave.at(phase) * level * ramp_in(i, attack);
    phase += step;
    level *= fall;
  }
}

}  // namespace

std::vector<float> crash_sound() {
  const int n = seconds(1.0);
  std::vector<float> x(static_cast<size_t>(n));
  Noise noise(0xc4a5);
  Svf burst, body;
  body.tune(170.0f, 0.8f);
  const Wavetable& sine_wave = sine();
  uint32_t phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (i % 32 == 0) burst.tune(250.0f + 3200.0f * std::exp(-t / 0.16f), 0.9f);
    const float boom = sine_wave.at(phase) * std::exp(-t / 0.3f);
    phase += phase_step(38.0f + 80.0f * std::exp(-t / 0.12f));
    const float w = noise.next();
    const float crunch = burst.step(w).low * std::exp(-t / 0.15f);
    const float rumble = body.step(w).low * std::exp(-t / 0.35f);
    const float sum = (0.9f * boom + 0.7f * crunch + 1.2f * rumble) * ramp_in(i, seconds(0.003));
    x[static_cast<size_t>(i)] = std::tanh(1.6f * sum);  // a little saturation gives weight, not harshness
  }
  fade_out(x, 0.12f);
  return x;
}

std::vector<float> crash_hit_sound() {
  const int n = seconds(0.5);
  std::vector<float> x(static_cast<size_t>(n));
  Noise noise(0x61a55);
  // Shards of glass: bright inharmonic pings, most of them at once, a few trailing after.
  for (int s = 0; s < 28; ++s) {
    const float u = noise.uniform(0.0f, 1.0f);
    const float onset = 0.2f * u * u;
    const float hz = noise.uniform(2400.0f, 7200.0f);
    const float gain = noise.uniform(0.35f, 1.0f) * (1.0f - onset * 3.0f);
    const float decay = noise.uniform(0.025f, 0.1f);
    add_partial(x, seconds(onset), hz, decay, 0.12f * gain, 0.0008f);
    if (hz * 2.37f < 10000.0f)
      add_partial(x, seconds(onset), hz * 2.37f, decay * 0.6f, 0.05f * gain, 0.0008f);
  }
  Svf snap, sparkle;
  snap.tune(3000.0f, 0.7f);
  sparkle.tune(6500.0f, 0.7f);
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float w = noise.next();
    const float hit = snap.step(w).high * std::exp(-t / 0.02f) * ramp_in(i, seconds(0.0008));
    const float tail = sparkle.step(w).high * std::exp(-t / 0.12f) * ramp_in(i, seconds(0.01));
    x[static_cast<size_t>(i)] += 0.55f * hit + 0.12f * tail;
  }
  fade_out(x, 0.06f);
  return x;
}

std::vector<float> jump_sound() {
  const int n = seconds(0.35);
  std::vector<float> x(static_cast<size_t>(n));
  Noise noise(0x1a4b);
  Svf whoosh;
  const Wavetable& sine_wave = sine();
  uint32_t phase = 0;
  const float length = static_cast<float>(n) / kRate;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float p = t / length;
    // Up two octaves, wobbling like a spring that settles as it rises.
    const float wobble = 1.0f + 0.1f * std::sin(2.0f * kPi * 14.0f * t) * std::exp(-t / 0.14f);
    phase += phase_step(220.0f * std::exp2(2.0f * std::pow(p, 0.7f)) * wobble);
    const float tone = sine_wave.at(phase) + 0.25f * sine_wave.at(phase * 2u);
    const float tone_env = ramp_in(i, seconds(0.006)) * std::pow(1.0f - p, 1.4f);
    if (i % 32 == 0) whoosh.tune(700.0f * std::exp2(2.5f * p), 1.2f);
    const float air = whoosh.step(noise.next()).band * std::sin(kPi * p);
    x[static_cast<size_t>(i)] = 0.8f * tone * tone_env + 0.3f * air;
  }
  fade_out(x, 0.03f);
  return x;
}

std::vector<float> pickup_sound() {
  std::vector<float> x(static_cast<size_t>(seconds(0.26)));
  // B5 then E6, a fourth up: bright and done before the next diamond.
  const struct {
    float at, hz, decay, gain;
  } kNotes[] = {{0.0f, 987.8f, 0.05f, 0.8f}, {0.065f, 1318.5f, 0.07f, 1.0f}};
  for (const auto& note : kNotes) {
    const int at = seconds(note.at);
    add_partial(x, at, note.hz, note.decay, note.gain, 0.004f);
    add_partial(x, at, note.hz * 2.0f, note.decay * 0.6f, 0.25f * note.gain, 0.004f);
    add_partial(x, at, note.hz * 3.0f, note.decay * 0.4f, 0.08f * note.gain, 0.004f);
  }
  fade_out(x, 0.04f);
  return x;
}

std::vector<float> click_sound() {
  const int n = seconds(0.05);
  std::vector<float> x(static_cast<size_t>(n));
  Noise noise(0xc11c);
  Svf soft;
  soft.tune(2500.0f, 0.7f);
  const Wavetable& sine_wave = sine();
  uint32_t phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += phase_step(700.0f + 400.0f * std::exp(-t / 0.004f));
    const float tap = sine_wave.at(phase) * std::exp(-t / 0.009f);
    const float touch = soft.step(noise.next()).low * std::exp(-t / 0.002f);
    x[static_cast<size_t>(i)] = (tap + 0.25f * touch) * ramp_in(i, seconds(0.0008));
  }
  fade_out(x, 0.01f);
  return x;
}

std::vector<float> purchase_sound() {
  const int n = seconds(0.6);
  std::vector<float> x(static_cast<size_t>(n));
  // C E G C, a major arpeggio up, the last note left to ring with its octave above it.
  constexpr float kNotes[] = {72, 76, 79, 84};
  const Fm fm{.ratio = 1.0f,
              .index = 1.0f,
              .index_decay = 0.08f,
              .index_top_hz = 700.0f,
              .env = {.attack = 0.002f, .decay = 0.12f, .sustain = 0.0f, .release = 0.05f}};
  Fm last = fm;
  last.env.decay = 0.2f;
  std::vector<float> note;
  for (int k = 0; k < 4; ++k) {
    const int at = seconds(0.075 * k);
    const bool ring = k == 3;
    render_fm(ring ? last : fm, midi_hz(kNotes[k]), ring ? n - at - seconds(0.05) : seconds(0.1), note);
    mix_into(x.data() + at, note.data(), std::min(note.size(), x.size() - static_cast<size_t>(at)), 0.7f);
  }
  add_partial(x, seconds(0.225), midi_hz(96), 0.12f, 0.15f);
  fade_out(x, 0.06f);
  return x;
}

std::vector<float> no_coins_sound() {
  const int n = seconds(0.3);
  std::vector<float> x(static_cast<size_t>(n));
  // Two low reedy tones a little apart beat against each other: a buzz that says "not that".
  const Timbre reed([](int k) { return (k % 2 ? 1.0f : 0.35f) / std::pow(static_cast<float>(k), 1.2f); }, 80,
                    130);
  const Wavetable& wave = reed.for_hz(100.0f);
  uint32_t a = 0, b = 0x40000000u;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float bend = 1.0f - 0.06f * t / 0.3f;
    a += phase_step(98.0f * bend);
    b += phase_step(104.0f * bend);
    x[static_cast<size_t>(i)] = (wave.at(a) + wave.at(b)) * ramp_in(i, seconds(0.008));
  }
  fade_out(x, 0.08f);
  return x;
}

// The rush of air at speed: band-passed noise whose centre drifts slowly, looped. The last quarter second
// is faded into the first, so the loop has no seam.
std::vector<float> wind_sound() {
  const int n = seconds(2.0), join = seconds(0.25);
  std::vector<float> x(static_cast<size_t>(n + join));
  Noise noise(0x3d1u);
  Svf air;
  for (int i = 0; i < n + join; ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (i % 32 == 0) air.tune(520.0f + 180.0f * std::sin(2.0f * kPi * t / 2.0f), 0.7f);
    x[static_cast<size_t>(i)] = air.step(noise.next()).band;
  }
  for (int i = 0; i < join; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(join);
    x[static_cast<size_t>(i)] = x[static_cast<size_t>(i)] * k + x[static_cast<size_t>(n + i)] * (1.0f - k);
  }
  x.resize(static_cast<size_t>(n));
  return x;
}

}  // namespace quillane::synth
