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
  Light() = default;
  Light(const Light& o);
  ~Light() override;

  Color color{1, 1, 1, 1};
  float intensity = 0.6f;
  Color ambient_color{0.5f, 0.52f, 0.58f, 1};

  void awake() override;
  Vec3 direction() const { return transform().forward(); }

  static Light* main();

 private:
  int32_t live_index_ = -1;
  uint64_t wake_order_ = 0;  // "first" means first to wake
};

}  // namespace qe
