#pragma once
// The instruments' note renderers: one note in, its samples (release included) out.

#include <vector>

#include "dsp.h"

namespace quillane::synth {

// A tone read from wavetables: pads, basses and leads.
struct Tone {
  const Timbre* bright = nullptr;  // the sound as the note starts
  const Timbre* soft =
      nullptr;          // what it mellows into, as a plucked string loses its edge; null: stays bright
  float mellow = 0.2f;  // s, time constant of that change
  Envelope env;
  int voices = 1;  // copies spread over +-detune cents: the width of a small ensemble, with no stereo
  float detune = 0.0f;
  float vibrato_hz = 0.0f;
  float vibrato_cents = 0.0f;
  float vibrato_delay = 0.25f;  // s; a held note starts plain and begins to sing
};

// Two-operator FM: a sine whose phase is pushed by another sine. A falling index gives the struck-then-round
// sound of electric pianos and bells.
struct Fm {
  float ratio = 1.0f;        // modulator frequency over carrier frequency
  float index = 1.0f;        // peak phase push, radians
  float index_decay = 0.3f;  // s
  float index_top_hz =
      1e9f;  // above this the index shrinks, so high notes keep their sidebands below Nyquist
  Envelope env;
};

// Each fills out with one note of hz held for gate samples; out's length is gate plus the release.
void render_tone(const Tone& tone, float hz, int gate, std::vector<float>& out);
void render_fm(const Fm& fm, float hz, int gate, std::vector<float>& out);

}  // namespace quillane::synth
