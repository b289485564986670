#pragma once
// Shared value types of the engine: vectors in world units, colours in 0..1.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qe {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a

// Rotation from Euler angles in degrees, applied about z, then x, then y (the usual game-engine order, so
// that "yaw, then pitch, then roll" reads naturally in scene files).
Quat euler_to_quat(const Vec3& degrees);
Vec3 quat_to_euler(const Quat& q);

}  // namespace qe
