#include "loop.h"

#include <algorithm>
#include <cmath>

namespace quillane::synth {

void LoopBuffer::add(int at, const std::vector<float>& sound, float gain) {
  const size_t length = data_.size();
  if (length == 0) return;
  size_t pos = static_cast<size_t>(((at % static_cast<int>(length)) + static_cast<int>(length)) %
                                   static_cast<int>(length));
  size_t from = 0;
  while (from < sound.size()) {
    const size_t n = std::min(sound.size() - from, length - pos);
    mix_into(data_.data() + pos, sound.data() + from, n, gain);
    from += n;
    pos = 0;
  }
}

void Instrument::play(LoopBuffer& into, int at, int pitch, int gate, float gain) {
  auto [it, fresh] = made_.try_emplace({pitch, gate});
  if (fresh) render_(midi_hz(static_cast<float>(pitch)), gate, it->second);
  into.add(at, it->second, gain);
  if (echo_delay_ <= 0) return;
  // Echoes stop once they are 40 dB down, under everything else that is playing.
  float echo_gain = gain * echo_feedback_;
  for (int k = 1; echo_gain > gain * 0.01f; ++k, echo_gain *= echo_feedback_) {
    into.add(at + k * echo_delay_, it->second, echo_gain);
  }
}

void pump(std::vector<float>& note, double beat_samples, float depth, float recover_s) {
  // One beat's dip: a short slope down (so the dip itself does not click) from what is left of the beat
  // before, then a swell back.
  const int dip_in = seconds(0.004);
  const auto beat = static_cast<size_t>(std::ceil(beat_samples));
  const float rise = std::exp(-1.0f / (recover_s * kRate));
  const float left = depth * std::pow(rise, static_cast<float>(beat_samples) - static_cast<float>(dip_in));
  std::vector<float> dip(beat);
  for (int t = 0; t < dip_in; ++t) {
    dip[static_cast<size_t>(t)] = left + (depth - left) * static_cast<float>(t) / static_cast<float>(dip_in);
  }
  fill_decay(dip.data() + dip_in, beat - static_cast<size_t>(dip_in), depth, rise);
  for (float& d : dip) d = 1.0f - d;
  for (int k = 0;; ++k) {
    const auto from = static_cast<size_t>(std::lround(k * beat_samples));
    if (from >= note.size()) break;
    const auto to = std::min(note.size(), static_cast<size_t>(std::lround((k + 1) * beat_samples)));
    scale_by(note.data() + from, dip.data(), to - from);
  }
}

}  // namespace quillane::synth
