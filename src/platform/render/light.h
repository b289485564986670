#pragma once
// The scene's sun: light travels along its object's forward. The first active light is used; with none, a
// soft default light from above and behind the camera is used.
#include <cstdint>

#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace qe {

class Light : public Component {
 public:
  static void describe(TypeBuilder<Light>& t);

  Color color{1, 1, 1, 1};
  float intensity = 0.6f;
  Color ambient_color{0.5f, 0.52f, 0.58f, 1};

  Vec3 direction() const { return transform().forward(); }

  static Light* main();
};

}  // namespace qe
