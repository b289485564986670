#include "platform/render/mesh_renderer.h"

#include "platform/scene/registry.h"

namespace qe {

void MeshRenderer::prepare_ahead() {
  if (made_) return;
  build_material();
  made_from_ = {shared_material, shader, texture, color, texture_scale};
  ahead_ = true;
}

void MeshRenderer::awake() {
  if (ahead_) {
    ahead_ = false;
    if (made_from(made_from_)) return;
    // A creation step before this one changed a field: built afresh, as a fresh copy's would be.
    own_ = Material();
    use_own_ = true;
    made_ = false;
  }
  build_material();
}

// A copy of a live renderer (spawn_copy) keeps the material it was showing; otherwise the material is built
// from the fields: a shared material alone is drawn as it is, any shortcut makes a material of our own.
void MeshRenderer::build_material() {
  if (!made_) {
    made_ = true;
    const bool shortcuts = shader || texture || color != Color(1) || texture_scale != Vec2(1);
    use_own_ = !shared_material || shortcuts;
    if (use_own_) {
      if (shared_material) own_ = *shared_material;
      if (shader) own_.shader = shader;
      if (!own_.shader) {
        static const std::shared_ptr<Shader> lit = builtin_shader("Lit");  // looked up by name once
        own_.shader = lit;
      }
      if (texture) own_.main_texture = texture;
      if (color != Color(1)) own_.color = color;
      if (texture_scale != Vec2(1)) own_.texture_scale = texture_scale;
    }
  }
}

Material& MeshRenderer::material() {
  if (!use_own_ && shared_material) own_ = *shared_material;
  use_own_ = true;
  return own_;
}

Material& MeshRenderer::renew_material(const std::shared_ptr<Shader>& s) {
  if (own_.shader != s) own_.shader = s;
  own_.main_texture.reset();
  own_.texture_offset = Vec2(0);
  own_.texture_scale = Vec2(1);
  own_.color = Color(1);
  use_own_ = true;
  return own_;
}

void MeshRenderer::set_shared_material(std::shared_ptr<Material> m) {
  shared_material = std::move(m);
  use_own_ = shared_material == nullptr;
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("material", &MeshRenderer::shared_material).optional();
  t.field("shader", &MeshRenderer::shader).optional();
  t.field("texture", &MeshRenderer::texture).optional();
  t.field("color", &MeshRenderer::color);
  t.field("texture_scale", &MeshRenderer::texture_scale);
}

}  // namespace qe
