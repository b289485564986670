#include "sound_assets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clips.h"
#include "dsp.h"

namespace quillane {

namespace {

struct Recipe {
  std::string_view name;
  std::vector<float> (*make)();
  bool loops;
  float peak_db;  // the level each is brought to, so the clips sit together at equal volume settings
};

// run_music_2 plays over run_music_1: together they peak at about -1.3 dBFS, each alone well below that.
// clang-format off
constexpr Recipe kRecipes[] = {
    {"menu_music",  synth::menu_music,      true,  -1.5f},
    {"run_music_1", synth::run_music_1,     true,  -3.5f},
    {"run_music_2", synth::run_music_2,     true,  -6.5f},
    {"crash",       synth::crash_sound,     false, -1.5f},
    {"crash_hit",   synth::crash_hit_sound, false, -3.0f},
    {"jump",        synth::jump_sound,      false, -4.0f},
    {"pickup",      synth::pickup_sound,    false, -4.0f},
    {"click",       synth::click_sound,     false, -8.0f},
    {"purchase",    synth::purchase_sound,  false, -4.0f},
    {"no_coins",    synth::no_coins_sound,  false, -7.0f},
    {"wind",        synth::wind_sound,      true,  -9.0f},
};
// clang-format on

// An offset makes speakers thump when a sound starts and stops. A loop is periodic, so taking away its mean
// keeps the join intact; a one-shot goes through a gentle high-pass instead, since its ends must stay silent.
void remove_offset(std::vector<float>& x, bool loops) {
  if (x.empty()) return;
  if (loops) {
    // Eight float sums over short runs, added up in double: exact enough, and they run side by side.
    double sum = 0.0;
    for (size_t from = 0; from < x.size(); from += 4096) {
      const size_t to = std::min(x.size(), from + 4096);
      float lanes[8] = {};
      size_t i = from;
      for (; i + 8 <= to; i += 8) {
        for (size_t j = 0; j < 8; ++j) lanes[j] += x[i + j];
      }
      for (; i < to; ++i) lanes[0] += x[i];
      for (float lane : lanes) sum += lane;
    }
    const auto mean = static_cast<float>(sum / static_cast<double>(x.size()));
    synth::add_to(x.data(), x.size(), -mean);
    return;
  }
  constexpr float kPole = 0.995f;  // about 18 Hz
  float last_in = 0.0f, last_out = 0.0f;
  for (float& v : x) {
    const float out = v - last_in + kPole * last_out;
    last_in = v;
    last_out = out;
    v = out;
  }
  // The filter leaves the last samples a little off zero; a few milliseconds' fade brings them home.
  const size_t fade = std::min<size_t>(x.size(), static_cast<size_t>(synth::seconds(0.004)));
  for (size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

float peak_of(const std::vector<float>& x) {
  // Eight running maxima rather than one, so the compiler can keep them in one vector register.
  float lanes[8] = {};
  size_t i = 0;
  for (; i + 8 <= x.size(); i += 8) {
    for (size_t j = 0; j < 8; ++j) lanes[j] = std::max(lanes[j], std::abs(x[i + j]));
  }
  for (; i < x.size(); ++i) lanes[0] = std::max(lanes[0], std::abs(x[i]));
  return *std::max_element(std::begin(lanes), std::end(lanes));
}

std::vector<int16_t> to_pcm(const std::vector<float>& x, float peak_db) {
  const float peak = peak_of(x);
  const float scale = peak > 0.0f ? std::pow(10.0f, peak_db / 20.0f) * 32767.0f / peak : 0.0f;
  std::vector<int16_t> pcm(x.size());
  // Every sample is already within the peak, so no clamping is needed. Shifted up to be positive, truncation
  // rounds to nearest, and the loop stays simple enough to become vector code.
  const float* __restrict in = x.data();
  int16_t* __restrict out = pcm.data();
  const size_t n = x.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (size_t j = 0; j < 8; ++j) {
      out[i + j] = static_cast<int16_t>(static_cast<int32_t>(in[i + j] * scale + 32768.5f) - 32768);
    }
  }
  for (; i < n; ++i) out[i] = static_cast<int16_t>(static_cast<int32_t>(in[i] * scale + 32768.5f) - 32768);
  return pcm;
}

}  // namespace

std::vector<std::string> sound_clip_names() {
  std::vector<std::string> names;
  for (const Recipe& r : kRecipes) names.emplace_back(r.name);
  return names;
}

PcmClip make_sound_clip(std::string_view name) {
  PcmClip clip;
  clip.name = std::string(name);
  clip.sample_rate = synth::kRate;
  const auto recipe =
      std::find_if(std::begin(kRecipes), std::end(kRecipes), [&](const Recipe& r) { return r.name == name; });
  if (recipe == std::end(kRecipes)) {
    std::fprintf(stderr, "quillane: no sound clip named \"%.*s\"; playing silence instead\n",
                 static_cast<int>(name.size()), name.data());
    return clip;
  }
  std::vector<float> x = recipe->make();
  remove_offset(x, recipe->loops);
  clip.samples = to_pcm(x, recipe->peak_db);
  clip.loops = recipe->loops;
  return clip;
}

}  // namespace quillane
