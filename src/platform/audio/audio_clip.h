#pragma once
// A sound as the game names it: mono 16-bit samples made by the program at start-up and added to the world's
// asset table by name (a source's "clip" field names it). A device reads the samples once, at the clip's
// first play or at AudioSystem::preload: change them after that and the device keeps the old sound.
#include <cstdint>
#include <string>
#include <vector>

namespace qe {

struct AudioClip {
  std::string name;
  int sample_rate = 22050;
  std::vector<int16_t> samples;

  // Seconds of sound; 0 for a clip with no samples or no rate (such a clip never plays).
  float length() const { return sample_rate > 0 ? float(double(samples.size()) / sample_rate) : 0.0f; }
  bool playable() const { return sample_rate > 0 && !samples.empty(); }
};

}  // namespace qe
