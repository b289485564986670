/*
 * Ties component classes and built-in assets to the names they are looked up by.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/registry.h"

namespace qe {

void register_render_types(Registry& r) {
  r.add<MeshRenderer>("MeshRenderer");
  r.add<Camera>("Camera");
  r.add<Light>("Light");
  r.add<TrailRenderer>("TrailRenderer");
  r.add<Particles>("Particles");
}

void register_render_assets(Assets& assets) {
  for (const std::string& name : builtin_mesh_names()) assets.add<Mesh>(name, make_builtin_mesh(name));
  // builtin_shader() returns null for a name it does not know, so a name added to this list must
  // be added there too, or a null shader is registered.
  for (const char* name : {"Lit", "Unlit", "Transparent", "UnlitTransparent"})
    assets.add<Shader>(name, builtin_shader(name));
}

}  // namespace qe
