/*
 * Builds each drum hit sample by sample in a new buffer, multiplying a wavetable sine, filtered
 * noise or both by Strike envelopes. A Strike also gives the hit its length, except in clap(),
 * which sets its own. Envelopes, filters and phases carry state from one sample to the next, so
 * each hit makes fresh ones and steps them in order. Nothing here levels the result.
 */
#include "drums.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace quillane::synth {

namespace {

// A rise over attack_s, an exponential fall with time constant decay_s, and a last linear stretch to zero so
// the hit ends on silence: long enough that what is cut off is below -50 dB.
struct Strike {
  int length;
  int attack;
  float fall;
  float level = 0.0f;
  float held = 1.0f;

  Strike(float attack_s, float decay_s)
      : length(seconds(attack_s + decay_s * 6.0f)),
        attack(std::max(1, seconds(attack_s))),
        fall(std::exp(-1.0f / (decay_s * kRate))) {}

  // Call once per sample, counting i up from 0 and staying below length: held shrinks on each call
  // after the attack, and past length the closing ramp would go negative.
  float at(int i) {
    if (i < attack) return static_cast<float>(i + 1) / static_cast<float>(attack);
    held *= fall;
    const int tail = length / 8;
    // The last eighth ramps down to 1 / tail. For a length under 8, tail is 0, but the test then
    // fails for each valid i, so nothing divides by it.
    const float end = i > length - tail ? static_cast<float>(length - i) / static_cast<float>(tail) : 1.0f;
    return held * end;
  }
};

}  // namespace

std::vector<float> kick(float start_hz, float end_hz, float decay_s, float click) {
  Strike amp(0.0015f, decay_s);
  std::vector<float> out(static_cast<size_t>(amp.length));
  const float sweep = std::exp(-1.0f / (0.03f * kRate));
  float over = start_hz - end_hz;
  const Wavetable& sine_wave = sine();
  uint32_t phase = 0;
  Noise noise(0x51ed);
  Svf soft;
  soft.tune(1800.0f, 0.7f);
  const int click_len = seconds(0.004);
  for (int i = 0; i < amp.length; ++i) {
    float x = sine_wave.at(phase);
    if (i < click_len) {
      x += click * soft.step(noise.next()).low *
           (1.0f - static_cast<float>(i) / static_cast<float>(click_len));
    }
    out[static_cast<size_t>(i)] = x * amp.at(i);
    // Adding a step per sample keeps the wave continuous while its pitch falls; over shrinks with
    // a 30 ms time constant, so the pitch settles on end_hz.
    phase += phase_step(end_hz + over);
    over *= sweep;
  }
  return out;
}

std::vector<float> snare(float tone_hz, float noise_hz, float decay_s) {
  Strike body(0.001f, 0.045f), wires(0.001f, decay_s);
  const int length = std::max(body.length, wires.length);
  std::vector<float> out(static_cast<size_t>(length));
  Noise noise(0x5a4e);
  Svf band;
  band.tune(noise_hz, 0.8f);
  const Wavetable& sine_wave = sine();
  uint32_t phase = 0, overtone = 0;
  for (int i = 0; i < length; ++i) {
    // The wires may outlast the body, whose envelope must not be read past its own length.
    const float tone =
        i < body.length ? (sine_wave.at(phase) + 0.4f * sine_wave.at(overtone)) * body.at(i) : 0.0f;
    const auto f = band.step(noise.next());
    out[static_cast<size_t>(i)] = 0.6f * tone + (f.band + 0.3f * f.high) * wires.at(i);
    phase += phase_step(tone_hz);
    overtone += phase_step(tone_hz * 1.78f);
  }
  return out;
}

std::vector<float> hat(float decay_s, uint32_t seed) {
  Strike amp(0.0008f, decay_s);
  std::vector<float> out(static_cast<size_t>(amp.length));
  Noise noise(seed);
  Svf high, top;
  high.tune(6500.0f, 0.7f);
  top.tune(9500.0f, 0.7f);  // and a little off the very top, which is where noise turns harsh
  for (int i = 0; i < amp.length; ++i)
    out[static_cast<size_t>(i)] = top.step(high.step(noise.next()).high).low * amp.at(i);
  return out;
}

std::vector<float> clap() {
  const int length = seconds(0.45);
  std::vector<float> out(static_cast<size_t>(length));
  Noise noise(0xc1a9);
  Svf band;
  band.tune(1300.0f, 1.1f);
  const int gap = seconds(0.011);
  Strike tail(0.001f, 0.065f);
  for (int i = 0; i < length; ++i) {
    float env = 0.0f;
    for (int burst = 0; burst < 3; ++burst) {
      const int t = i - burst * gap;
      // Bursts start at 0, 11 and 22 ms at full level and fall with a 3 ms time constant, so each
      // is down to about 0.03 when the next begins.
      if (t >= 0 && t < gap) env = std::max(env, std::exp(-static_cast<float>(t) / (0.003f * kRate)));
    }
    const int t = i - 3 * gap;
    // The tail has its own clock from 33 ms and ends near 424 ms, inside the 450 ms buffer.
    if (t >= 0 && t < tail.length) env = std::max(env, tail.at(t));
    // The first burst has no attack of its own, so ten samples of ramp keep it from starting with
    // a jump.
    out[static_cast<size_t>(i)] =
        band.step(noise.next()).band * env * (i < 10 ? static_cast<float>(i) / 10.0f : 1.0f);
  }
  return out;
}

std::vector<float> shaker() {
  Strike amp(0.012f, 0.03f);
  std::vector<float> out(static_cast<size_t>(amp.length));
  Noise noise(0x5ac3);
  Svf high;
  high.tune(5200.0f, 0.6f);
  for (int i = 0; i < amp.length; ++i) out[static_cast<size_t>(i)] = high.step(noise.next()).high * amp.at(i);
  return out;
}

std::vector<float> cymbal(float decay_s) {
  Strike amp(0.002f, decay_s);
  std::vector<float> out(static_cast<size_t>(amp.length));
  Noise noise(0xc7a5);
  Svf high, ring;
  high.tune(3800.0f, 0.7f);
  ring.tune(6200.0f, 1.6f);  // a resonance in the wash, so it shimmers rather than hisses
  for (int i = 0; i < amp.length; ++i) {
    const float h = high.step(noise.next()).high;
    // The resonance is fed the already high-passed noise, so it adds ring without bringing back
    // the lows.
    out[static_cast<size_t>(i)] = (0.6f * h + 0.6f * ring.step(h).band) * amp.at(i);
  }
  return out;
}

}  // namespace quillane::synth
