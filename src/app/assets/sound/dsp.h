#pragma once
// Building blocks of the synthesiser: band-limited tables, noise, envelopes, a filter. Everything runs at one
// rate and in float; clips are turned into 16-bit samples only when finished.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quillane::synth {

inline constexpr int kRate = 22050;
inline constexpr float kPi = 3.14159265358979f;

inline int seconds(double s) {
  return static_cast<int>(std::lround(s * kRate));
}
inline float midi_hz(float pitch) {
  return 440.0f * std::exp2((pitch - 69.0f) / 12.0f);
}
inline float cents(float c) {
  return std::exp2(c / 1200.0f);
}

// Phase is a 32-bit fraction of a cycle: it wraps by itself, so oscillators never drift or need a modulo.
inline uint32_t phase_step(float hz) {
  return static_cast<uint32_t>(static_cast<double>(hz) / kRate * 4294967296.0);
}

// One cycle of a waveform, read with linear interpolation.
class Wavetable {
 public:
  static constexpr int kBits = 11;
  static constexpr int kSize = 1 << kBits;

  // harmonic(k) is the amplitude of the k-th harmonic (sine phase), for k = 1..harmonics.
  Wavetable(const std::function<float(int)>& harmonic, int harmonics);

  float at(uint32_t phase) const {
    const uint32_t i = phase >> (32 - kBits);
    const float f = static_cast<float>(phase & kFracMask) * kFracScale;
    return t_[i] + (t_[i + 1] - t_[i]) * f;
  }

 private:
  static constexpr uint32_t kFracMask = (1u << (32 - kBits)) - 1;
  static constexpr float kFracScale = 1.0f / static_cast<float>(1u << (32 - kBits));
  std::array<float, kSize + 1> t_{};  // one guard sample so interpolation never wraps
};

// A pure sine, built on first use and shared by every thread.
const Wavetable& sine();

// A waveform kept one table per octave, each with only the harmonics that stay below the Nyquist limit there:
// a bright tone that would alias on high notes is simply thinner up there, as on a real instrument.
class Timbre {
 public:
  Timbre(std::function<float(int)> harmonic, float lowest_hz, float highest_hz, int max_harmonics = 48);
  const Wavetable& for_hz(float hz) const;

 private:
  float lowest_hz_;
  std::vector<Wavetable> octaves_;
};

// Deterministic white noise in [-1, 1): the same seed gives the same clip on every run and every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  float next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(static_cast<int32_t>(s_)) * (1.0f / 2147483648.0f);
  }
  float uniform(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }

 private:
  uint32_t s_;
};

struct Envelope {
  float attack = 0.005f;  // s, linear rise: never zero, a step from silence is a click
  float decay = 0.0f;     // s, time constant of the fall toward sustain; 0 holds the peak
  float sustain = 1.0f;
  float release = 0.05f;  // s, linear fall to silence once the note is let go
};

// Gain per sample of a note held for gate samples; the result is gate + release samples long.
void fill_envelope(const Envelope& env, int gate, std::vector<float>& out);

// out[i] = start * fall^i: an exponential decay.
void fill_decay(float* out, size_t n, float start, float fall);

// Loops over samples in blocks of eight: at -O2 the compiler makes vector code only of loops whose length it
// knows, and the inner block is one. Making music is mostly loops like these.

// out[i] += in[i] * gain
inline void mix_into(float* __restrict out, const float* __restrict in, size_t n, float gain) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (size_t j = 0; j < 8; ++j) out[i + j] += in[i + j] * gain;
  }
  for (; i < n; ++i) out[i] += in[i] * gain;
}

// out[i] = out[i] * by[i] + offset
inline void scale_by(float* __restrict out, const float* __restrict by, size_t n, float offset = 0.0f) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (size_t j = 0; j < 8; ++j) out[i + j] = out[i + j] * by[i + j] + offset;
  }
  for (; i < n; ++i) out[i] = out[i] * by[i] + offset;
}

// out[i] += value
inline void add_to(float* __restrict out, size_t n, float value) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (size_t j = 0; j < 8; ++j) out[i + j] += value;
  }
  for (; i < n; ++i) out[i] += value;
}

// Topology-preserving state-variable filter: stable under fast cutoff sweeps, which the effects rely on.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  void tune(float hz, float q);
  Out step(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }

 private:
  float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

}  // namespace quillane::synth
