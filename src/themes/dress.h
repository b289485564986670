#pragma once
// Dressing a surface: its renderer shows a fresh material of the given shader and texture. The renderer's own
// texture_scale is kept, since the tiling belongs to the surface (a 310-unit road tiles its image, a block
// does not); everything else starts fresh. The renderer reuses one material, so dressing every frame
// allocates nothing.
#include <memory>

#include "platform/render/mesh_renderer.h"

namespace quillane {

inline qe::Material& dress(qe::MeshRenderer& r, const std::shared_ptr<qe::Shader>& shader,
                           std::shared_ptr<qe::Texture> texture) {
  qe::Material& m = r.renew_material(shader);
  m.main_texture = std::move(texture);
  m.texture_scale = r.texture_scale;
  return m;
}

}  // namespace quillane
