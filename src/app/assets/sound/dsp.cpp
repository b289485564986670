#include "dsp.h"

#include <algorithm>
#include <numbers>

namespace quillane::synth {

namespace {

const std::array<float, Wavetable::kSize>& base_sine() {
  static const auto table = [] {
    std::array<float, Wavetable::kSize> t{};
    for (int i = 0; i < Wavetable::kSize; ++i)
      t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / Wavetable::kSize));
    return t;
  }();
  return table;
}

}  // namespace

Wavetable::Wavetable(const std::function<float(int)>& harmonic, int harmonics) {
  const auto& s = base_sine();
  std::array<float, kSize> sum{};
  for (int k = 1; k <= harmonics; ++k) {
    const float a = harmonic(k);
    if (a == 0.0f) continue;
    // k * i wraps round the base cycle: every harmonic comes from one sine table, no calls to sin().
    for (int i = 0; i < kSize; ++i) sum[i] += a * s[(k * i) & (kSize - 1)];
  }
  float peak = 0.0f;
  for (float v : sum) peak = std::max(peak, std::abs(v));
  const float scale = peak > 0.0f ? 1.0f / peak : 0.0f;
  for (int i = 0; i < kSize; ++i) t_[i] = sum[i] * scale;
  t_[kSize] = t_[0];
}

const Wavetable& sine() {
  static const Wavetable table([](int) { return 1.0f; }, 1);
  return table;
}

Timbre::Timbre(std::function<float(int)> harmonic, float lowest_hz, float highest_hz, int max_harmonics)
    : lowest_hz_(lowest_hz) {
  // Harmonics stop a little short of the 11025 Hz limit; what lies above 10 kHz is barely heard anyway.
  constexpr float kTop = 10000.0f;
  for (float lo = lowest_hz; lo <= highest_hz; lo *= 2.0f) {
    const int fit = static_cast<int>(kTop / (lo * 2.0f));
    octaves_.emplace_back(harmonic, std::clamp(fit, 1, max_harmonics));
  }
}

const Wavetable& Timbre::for_hz(float hz) const {
  const int octave = hz <= lowest_hz_ ? 0 : static_cast<int>(std::log2(hz / lowest_hz_));
  return octaves_[std::min<size_t>(static_cast<size_t>(octave), octaves_.size() - 1)];
}

void fill_decay(float* out, size_t n, float start, float fall) {
  // Eight values a step apart, each stepped on by fall^8: no long chain of multiplies, one after the other.
  float lane[8];
  lane[0] = start;
  for (int j = 1; j < 8; ++j) lane[j] = lane[j - 1] * fall;
  float jump = 1.0f;
  for (int j = 0; j < 8; ++j) jump *= fall;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (size_t j = 0; j < 8; ++j) out[i + j] = lane[j];
    for (float& v : lane) v *= jump;
  }
  for (size_t j = 0; i + j < n; ++j) out[i + j] = lane[j];
}

void fill_envelope(const Envelope& env, int gate, std::vector<float>& out) {
  gate = std::max(gate, 0);
  const int attack = std::max(1, seconds(env.attack));
  const int release = std::max(1, seconds(env.release));
  out.resize(static_cast<size_t>(gate + release));
  const int rise = std::min(gate, attack);
  for (int i = 0; i < rise; ++i)
    out[static_cast<size_t>(i)] = static_cast<float>(i + 1) / static_cast<float>(attack);
  if (gate > attack) {
    // After the attack, the part of the peak above the sustain level falls away.
    const float fall = env.decay > 0.0f ? std::exp(-1.0f / (env.decay * kRate)) : 1.0f;
    float* held = out.data() + attack;
    const auto n = static_cast<size_t>(gate - attack);
    fill_decay(held, n, (1.0f - env.sustain) * fall, fall);
    add_to(held, n, env.sustain);
  }
  const float level = gate > 0 ? out[static_cast<size_t>(gate - 1)] : 0.0f;
  const float step = level / static_cast<float>(release);
  for (int i = 0; i < release; ++i)
    out[static_cast<size_t>(gate + i)] = level - step * static_cast<float>(i + 1);
}

void Svf::tune(float hz, float q) {
  const float f = std::clamp(hz, 10.0f, 0.45f * kRate);
  g_ = std::tan(kPi * f / kRate);
  k_ = 1.0f / q;
  a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

}  // namespace quillane::synth
