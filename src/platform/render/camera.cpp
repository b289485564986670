#include "platform/render/camera.h"

#include "platform/scene/registry.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/live_list.h"

namespace qe {

namespace {
LiveList<Camera>& cameras() {
  static LiveList<Camera> list;
  return list;
}
uint64_t g_wake_counter = 0;
}  // namespace

Camera::Camera(const Camera& o)
    : Component(o),
      fov(o.fov),
      near_clip(o.near_clip),
      far_clip(o.far_clip),
      clear_color(o.clear_color),
      fog_color(o.fog_color),
      fog_start(o.fog_start),
      fog_end(o.fog_end) {}

Camera::~Camera() {
  cameras().remove(live_index_);
}

void Camera::awake() {
  wake_order_ = ++g_wake_counter;
  cameras().add(this, live_index_);
}

Mat4 Camera::view_matrix() const {
  // The scene is left-handed (+x right, +y up, +z forward): look along forward with +x on the right of the
  // screen.
  const Vec3 eye = transform().position();
  return glm::lookAtLH(eye, eye + transform().forward(), transform().up());
}

Mat4 Camera::projection_matrix(float aspect) const {
  const float n = near_clip > 0 ? near_clip : 0.01f;
  const float f = far_clip > n ? far_clip : n + 1;
  return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0 ? aspect : 1.0f, n, f);
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : cameras().items())
    if (!c->destroyed() && c->active_and_enabled() && (!best || c->wake_order_ < best->wake_order_)) best = c;
  return best;
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fov", &Camera::fov);
  t.field("near", &Camera::near_clip);
  t.field("far", &Camera::far_clip);
  t.field("clear_color", &Camera::clear_color);
  t.field("fog_color", &Camera::fog_color);
  t.field("fog_start", &Camera::fog_start);
  t.field("fog_end", &Camera::fog_end);
}

}  // namespace qe
