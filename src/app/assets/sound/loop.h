#pragma once
// Music as a loop: beat time, a buffer whose end rings on into its start, and instruments that play into it.

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "dsp.h"

namespace quillane::synth {

// Beats to samples for a loop of whole bars. The beat may be a fraction of a sample long: notes round to the
// nearest sample, the loop's length is exact.
class Loop {
 public:
  Loop(double bpm, int bars) : bars_(bars), beat_(kRate * 60.0 / bpm) {}
  int bars() const { return bars_; }
  int beats() const { return bars_ * 4; }
  int length() const { return at(beats()); }
  int at(double beat) const { return static_cast<int>(std::lround(beat * beat_)); }
  int span(double beats) const { return std::max(1, at(beats)); }
  double beat_samples() const { return beat_; }

 private:
  int bars_;
  double beat_;
};

// One loop of sound. Anything added past the end wraps round to the start, where it would still be sounding
// the next time round, so the loop joins without a seam.
class LoopBuffer {
 public:
  explicit LoopBuffer(int length) : data_(static_cast<size_t>(length), 0.0f) {}
  void add(int at, const std::vector<float>& sound, float gain);
  std::vector<float>& data() { return data_; }
  int length() const { return static_cast<int>(data_.size()); }

 private:
  std::vector<float> data_;
};

// A sound that plays notes. A note made once is copied when played again with the same pitch and length, as a
// sampler would: a loop repeats its notes, and copying is what keeps making the music fast.
class Instrument {
 public:
  using Render = std::function<void(float hz, int gate, std::vector<float>& out)>;
  explicit Instrument(Render render) : render_(std::move(render)) {}

  // A feedback echo: each note sounds again every `delay` samples, each time `feedback` as loud. Played as
  // copies of the note, it needs no buffer of its own, and the echoes of the loop's last notes wrap round to
  // its start like any other sound. It gives one mono line a sense of room.
  void set_echo(int delay, float feedback) {
    echo_delay_ = delay;
    echo_feedback_ = feedback;
  }
  void play(LoopBuffer& into, int at, int pitch, int gate, float gain = 1.0f);

 private:
  Render render_;
  std::map<std::pair<int, int>, std::vector<float>> made_;
  int echo_delay_ = 0;
  float echo_feedback_ = 0.0f;
};

// Dips a note on every beat and lets it swell back, counting beats from the note's start: the pumping that
// makes a pad push with the kick. The note must start on a beat.
void pump(std::vector<float>& note, double beat_samples, float depth, float recover_s);

}  // namespace quillane::synth
