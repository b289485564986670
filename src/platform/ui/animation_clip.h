#pragma once
// Clip animations for UI elements: named clips of keyed tracks, sampled linearly between keys and holding the
// first and last values outside them. Scene form (the field "clips" of Animation):
//   {"pop": {"length": 0.3, "loop": false,
//            "keys": {"position": [[0, 0, -200], [0.3, 0, 0]],        // t, x, y: anchored position
//                     "scale":    [[0, 0.5], [0.3, 1]],                // t, s  or  t, x, y, z
//                     "rotation": [[0, 0], [0.3, 15]],                 // t, degrees about z
//                     "alpha":    [[0, 0], [0.3, 1]]}}}                // t, alpha of the CanvasGroup
// "length" defaults to the last key's time.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/types.h"
#include "platform/scene/field_codec.h"

namespace qe {

template <class V>
struct Track {
  std::vector<std::pair<float, V>> keys;  // sorted by time
  bool empty() const { return keys.empty(); }
  V sample(float t) const {
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    size_t i = 1;
    while (keys[i].first < t) ++i;
    const auto& [t0, v0] = keys[i - 1];
    const auto& [t1, v1] = keys[i];
    const float span = t1 - t0;
    const float f = span > 0 ? (t - t0) / span : 1.0f;
    return v0 + (v1 - v0) * f;
  }
};

struct AnimationClip {
  float length = 0;
  bool loop = false;
  Track<Vec2> position;
  Track<Vec3> scale;
  Track<float> rotation;
  Track<float> alpha;
};

struct AnimationClips {
  std::map<std::string, AnimationClip, std::less<>> clips;
  const AnimationClip* find(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
  }
};

template <>
struct FieldCodec<AnimationClips> {
  static constexpr bool kReference = false;
  static void read(AnimationClips& out, const Json& j, LoadContext& ctx);
  static Json write(const AnimationClips& c);
  static bool is_set(const AnimationClips& c) { return !c.clips.empty(); }
  static void remap(AnimationClips&, const RemapFn&) {}
};

}  // namespace qe
