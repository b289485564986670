#pragma once
// Which parts of a texture are one colour all over. A UI quad that samples only such a part (the middle of a
// nine-slice panel or button, stretched over half the screen) is drawn as plain colour: the same pixels
// without a texel fetch for each of them. Answers are kept per texture version and rectangle, so the panels
// that stand on screen frame after frame are looked at once.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/core/types.h"
#include "platform/render/image.h"

namespace qe {

class FlatRegions {
 public:
  // The one colour (0..1) every texel the rectangle's filtering can reach has, or none. uv0 and uv1 are
  // opposite corners (v = 0 at the top row).
  std::optional<Color> colour_of(const Texture& t, Vec2 uv0, Vec2 uv1);

 private:
  struct Key {
    uint64_t texture, version;
    int x0, y0, x1, y1;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  static constexpr uint32_t kNotFlat = 0;  // a flat answer keeps its alpha byte, which is never 0 here
  std::unordered_map<Key, uint32_t, KeyHash> answers_;
};

}  // namespace qe
