#pragma once
// The camera looks along its object's forward (+z) with +y up. The first active camera is the main one.
// Fog blends toward fog_color between fog_start and fog_end (world units from the camera); fog_end <=
// fog_start turns it off.
#include <cstdint>
#include <vector>

#include "platform/core/types.h"
#include "platform/scene/component.h"

namespace qe {

class Camera : public Component {
 public:
  static void describe(TypeBuilder<Camera>& t);

  float fov = 60;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000;
  Color clear_color{0.58f, 0.80f, 0.96f, 1};
  Color fog_color{0.58f, 0.80f, 0.96f, 1};
  float fog_start = 40;
  float fog_end = 140;
  // Added to the eye for drawing only (a shake): the object's own position, which the game moves, stays.
  Vec3 view_offset{0};

  // View and projection for a viewport of `aspect` (width / height). +x is to the right on screen.
  Mat4 view_matrix() const;
  Mat4 projection_matrix(float aspect) const;

  // The first active, enabled camera (in the order they woke), or null.
  static Camera* main();
};

}  // namespace qe
