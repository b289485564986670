#include "platform/render/camera.h"

#include "platform/scene/registry.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/world.h"

namespace qe {

Mat4 Camera::view_matrix() const {
  // The scene is left-handed (+x right, +y up, +z forward): look along forward with +x on the right of the
  // screen.
  const Vec3 eye = transform().position() + view_offset;
  return glm::lookAtLH(eye, eye + transform().forward(), transform().up());
}

Mat4 Camera::projection_matrix(float aspect) const {
  const float n = near_clip > 0 ? near_clip : 0.01f;
  const float f = far_clip > n ? far_clip : n + 1;
  return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0 ? aspect : 1.0f, n, f);
}

Camera* Camera::main() {
  for (Camera* c : World::current().components<Camera>())
    if (c->active_and_enabled()) return c;
  return nullptr;
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fov", &Camera::fov).range(1, 179);
  t.field("near", &Camera::near_clip);
  t.field("far", &Camera::far_clip);
  t.field("clear_color", &Camera::clear_color);
  t.field("fog_color", &Camera::fog_color);
  t.field("fog_start", &Camera::fog_start);
  t.field("fog_end", &Camera::fog_end);
}

}  // namespace qe
