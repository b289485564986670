#include "platform/render/shader_sources.h"

namespace qe::shader_src {

// Every face has its own vertices, so lighting each vertex with its face's normal lights the face exactly as
// per-pixel lighting would (one directional light, no highlights): the fragment stage is left with the
// texture and the fog, which matters most where pixels are expensive (phones, software GL).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
layout(location = 8) in vec4 a_uv_transform;
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform vec2 u_fog;
#ifdef LIT
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
#endif
out vec4 v_color;
out float v_fog;
#ifdef TEXTURED
out vec2 v_uv;
#endif
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  vec4 c = a_color;
#ifdef LIT
  // The inverse transpose of a rotation-and-scale matrix: the same axes, each divided by its squared length.
  // Keeps face normals perpendicular to their faces on stretched boxes.
  mat3 m = mat3(model);
  vec3 inv_sq = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (a_normal * inv_sq));
  float sun = max(dot(n, -u_light_dir), 0.0);
  // A little sky light from above keeps the faces that turn from the sun apart from each other.
  float sky = 0.88 + 0.12 * n.y;
  c.rgb *= u_ambient * sky + u_light_color * sun;
#endif
  v_color = c;
  v_fog = (distance(world.xyz, u_camera) - u_fog.x) / (u_fog.y - u_fog.x);
#ifdef TEXTURED
  v_uv = a_uv * a_uv_transform.xy + a_uv_transform.zw;
#endif
  gl_Position = u_view_proj * world;
}
)";

// Fog is eased at both ends: a ratio of 0.25 mixes in about 0.16 of the fog colour, 0.5 mixes in
// half. u_tint scales the colour by its alpha and then adds its rgb, so (0, 0, 0, 1) changes
// nothing and (0.25, 0, 0, 0.75) looks like a quarter-opaque red sheet laid over the view. The
// surface's own alpha is left alone: under ordinary alpha blending, tinting the layers one by one
// gives the same result as tinting the finished picture.
const char* const kMeshFragment = R"(
in vec4 v_color;
in float v_fog;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
uniform vec3 u_fog_color;
uniform vec4 u_tint;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 c = v_color;
#ifdef TEXTURED
  c *= texture(u_texture, v_uv);
#endif
  float f = clamp(v_fog, 0.0, 1.0);
  o_color = vec4(mix(c.rgb, u_fog_color, f * f * (3.0 - 2.0 * f)) * u_tint.a + u_tint.rgb, c.a);
}
)";

// Trail positions are already in world space, so there is no model matrix, and the fog distance is
// taken straight from them.
const char* const kTrailVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform vec2 u_fog;
out vec4 v_color;
out float v_fog;
void main() {
  v_color = a_color;
  v_fog = (distance(a_position, u_camera) - u_fog.x) / (u_fog.y - u_fog.x);
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Fog works on a trail twice: the colour moves toward the fog colour while the alpha falls to
// zero. At a ratio of 0.5 the colour is halfway there and half the alpha is left; at 1 the trail
// is gone. The ratio is used as it is, without the easing the meshes have.
const char* const kTrailFragment = R"(
in vec4 v_color;
in float v_fog;
uniform vec3 u_fog_color;
uniform vec4 u_tint;
layout(location = 0) out vec4 o_color;
void main() {
  float f = clamp(v_fog, 0.0, 1.0);
  o_color = vec4(mix(v_color.rgb, u_fog_color, f) * u_tint.a + u_tint.rgb, v_color.a * (1.0 - f));
}
)";

// UI variants: PLAIN (colour only), TEXTURED (texel x colour), ALPHA_ONLY (glyph coverage in red x colour),
// OUTLINED (as ALPHA_ONLY from a page of two values a texel, the glyph's outline beneath it in green).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
#ifdef OUTLINED
layout(location = 3) in vec4 a_outline;
out vec4 v_outline;
#endif
uniform vec2 u_screen;
out vec4 v_color;
#ifndef PLAIN
out vec2 v_uv;
#endif
void main() {
  v_color = a_color;
#ifndef PLAIN
  v_uv = a_uv;
#endif
#ifdef OUTLINED
  v_outline = a_outline;
#endif
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec4 v_color;
#ifndef PLAIN
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
uniform vec4 u_tint;
layout(location = 0) out vec4 o_color;
#ifdef OUTLINED
in vec4 v_outline;
#endif
void main() {
#if defined(PLAIN)
  vec4 c = v_color;
#elif defined(OUTLINED)
  // The outline's colour, then the glyph over it: one colour and alpha that blend over the frame as the two
  // layers would.
  vec2 t = texture(u_texture, v_uv).rg;
  float under = v_outline.a * t.g;
  float fill = v_color.a * t.r;
  float alpha = 1.0 - (1.0 - fill) * (1.0 - under);
  vec3 rgb = (v_outline.rgb * under * (1.0 - fill) + v_color.rgb * fill) / max(alpha, 1e-6);
  vec4 c = vec4(rgb, alpha);
#elif defined(ALPHA_ONLY)
  vec4 c = vec4(v_color.rgb, v_color.a * texture(u_texture, v_uv).r);
#else
  vec4 c = texture(u_texture, v_uv) * v_color;
#endif
  o_color = vec4(c.rgb * u_tint.a + u_tint.rgb, c.a);
}
)";

}  // namespace qe::shader_src
