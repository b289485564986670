#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/registry.h"

namespace qe {

void register_render_types(Registry& r) {
  r.add<MeshRenderer>("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::shared_material).optional();
    t.field("shader", &MeshRenderer::shader).optional();
    t.field("texture", &MeshRenderer::texture).optional();
    t.field("color", &MeshRenderer::color);
    t.field("texture_scale", &MeshRenderer::texture_scale);
  });
  r.add<Camera>("Camera", [](TypeBuilder<Camera>& t) {
    t.field("fov", &Camera::fov);
    t.field("near", &Camera::near_clip);
    t.field("far", &Camera::far_clip);
    t.field("clear_color", &Camera::clear_color);
    t.field("fog_color", &Camera::fog_color);
    t.field("fog_start", &Camera::fog_start);
    t.field("fog_end", &Camera::fog_end);
  });
  r.add<Light>("Light", [](TypeBuilder<Light>& t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("ambient_color", &Light::ambient_color);
  });
  r.add<TrailRenderer>("TrailRenderer", [](TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time);
    t.field("start_width", &TrailRenderer::start_width);
    t.field("end_width", &TrailRenderer::end_width);
    t.field("color", &TrailRenderer::color);
    t.field("min_vertex_distance", &TrailRenderer::min_vertex_distance);
  });
}

void register_render_assets(Assets& assets) {
  for (const std::string& name : builtin_mesh_names()) assets.add<Mesh>(name, make_builtin_mesh(name));
  for (const char* name : {"Lit", "Unlit", "Transparent", "UnlitTransparent"})
    assets.add<Shader>(name, builtin_shader(name));
}

}  // namespace qe
