#include "voices.h"

#include <algorithm>
#include <cmath>

namespace quillane::synth {

namespace {

struct ToneRun {
  const Wavetable& bright;
  const Wavetable* soft;
  const std::vector<float>& env;
  const std::vector<float>& bright_env;  // the envelope times what is left of the bright part
  float depth;                           // vibrato, as a fraction of the frequency
  int vib_start;
  float vib_ramp;
  uint32_t lfo_step;
};

// One voice of a tone. The choices are made once per note, not per sample: this loop is where pads and leads
// spend their time.
template <bool kSoft, bool kVibrato>
void run_voice(const ToneRun& r, float step, uint32_t phase, uint32_t lfo, float gain,
               std::vector<float>& out) {
  const size_t n = out.size();
  const Wavetable& sine_wave = sine();
  for (size_t i = 0; i < n; ++i) {
    const float b = r.bright.at(phase);
    if constexpr (kSoft) {
      const float s = r.soft->at(phase);
      out[i] += (s * r.env[i] + (b - s) * r.bright_env[i]) * gain;
    } else {
      out[i] += b * r.env[i] * gain;
    }
    if constexpr (kVibrato) {
      float inc = step;
      if (static_cast<int>(i) > r.vib_start) {
        const float ramp = std::min(1.0f, static_cast<float>(static_cast<int>(i) - r.vib_start) * r.vib_ramp);
        inc *= 1.0f + r.depth * ramp * sine_wave.at(lfo);
        lfo += r.lfo_step;
      }
      phase += static_cast<uint32_t>(inc);
    } else {
      phase += static_cast<uint32_t>(step);
    }
  }
}

}  // namespace

void render_tone(const Tone& tone, float hz, int gate, std::vector<float>& out) {
  std::vector<float> env, bright_env;
  fill_envelope(tone.env, gate, env);
  out.assign(env.size(), 0.0f);
  if (tone.soft) {
    bright_env.resize(env.size());
    fill_decay(bright_env.data(), env.size(), 1.0f,
               std::exp(-1.0f / (std::max(tone.mellow, 0.001f) * kRate)));
    scale_by(bright_env.data(), env.data(), env.size());
  }
  const ToneRun run{tone.bright->for_hz(hz),
                    tone.soft ? &tone.soft->for_hz(hz) : nullptr,
                    env,
                    bright_env,
                    cents(tone.vibrato_cents) - 1.0f,
                    seconds(tone.vibrato_delay),
                    1.0f / static_cast<float>(seconds(0.2)),
                    phase_step(tone.vibrato_hz)};
  const int voices = std::max(1, tone.voices);
  const float gain = 1.0f / std::sqrt(static_cast<float>(voices));  // detuned copies add in power
  for (int v = 0; v < voices; ++v) {
    const float spread =
        voices > 1 ? 2.0f * static_cast<float>(v) / static_cast<float>(voices - 1) - 1.0f : 0.0f;
    const float step = static_cast<float>(phase_step(hz * cents(tone.detune * spread)));
    // Copies start at different points of the cycle, or they would sound as one louder copy for the first
    // beat.
    const uint32_t phase = static_cast<uint32_t>(v) * 0x9e3779b9u;
    const uint32_t lfo = static_cast<uint32_t>(v) * 0x40000000u;
    const bool vibrato = run.depth != 0.0f;
    if (run.soft && vibrato)
      run_voice<true, true>(run, step, phase, lfo, gain, out);
    else if (run.soft)
      run_voice<true, false>(run, step, phase, lfo, gain, out);
    else if (vibrato)
      run_voice<false, true>(run, step, phase, lfo, gain, out);
    else
      run_voice<false, false>(run, step, phase, lfo, gain, out);
  }
}

void render_fm(const Fm& fm, float hz, int gate, std::vector<float>& out) {
  std::vector<float> env;
  fill_envelope(fm.env, gate, env);
  out.resize(env.size());
  const Wavetable& s = sine();
  const uint32_t carrier_step = phase_step(hz);
  const uint32_t mod_step = phase_step(hz * fm.ratio);
  constexpr float kRadiansToPhase = 4294967296.0f / (2.0f * kPi);
  float index = fm.index * std::min(1.0f, fm.index_top_hz / hz) * kRadiansToPhase;
  index = std::min(index, 3.0f * kRadiansToPhase);  // a push past half a cycle would overflow the phase step
  std::vector<float> push_depth(out.size());
  fill_decay(push_depth.data(), out.size(), index,
             std::exp(-1.0f / (std::max(fm.index_decay, 0.001f) * kRate)));
  uint32_t carrier = 0, mod = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const auto push = static_cast<int32_t>(s.at(mod) * push_depth[i]);
    out[i] = s.at(carrier + static_cast<uint32_t>(push)) * env[i];
    carrier += carrier_step;
    mod += mod_step;
  }
}

}  // namespace quillane::synth
