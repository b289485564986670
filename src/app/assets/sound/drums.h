#pragma once
// Drum hits, each made once and mixed in wherever the pattern plays it. Kept soft: sine sweeps and filtered
// noise, rounded attacks, tails that die away to silence.

#include <cstdint>
#include <vector>

namespace quillane::synth {

// A sine that falls from start_hz to end_hz as it fades: a kick drum, or a tom when the fall is small.
std::vector<float> kick(float start_hz, float end_hz, float decay_s, float click);
// A short tone for the drum's body under a burst of band-passed noise for its wires.
std::vector<float> snare(float tone_hz, float noise_hz, float decay_s);
// High-passed noise; a short decay is a closed hat, a long one an open hat.
std::vector<float> hat(float decay_s, uint32_t seed);
// Three quick bursts and a tail: hands that do not quite clap at once.
std::vector<float> clap();
// A soft grain of noise with a slow attack.
std::vector<float> shaker();
// A long wash of bright noise to mark the start of a section.
std::vector<float> cymbal(float decay_s);

}  // namespace quillane::synth
