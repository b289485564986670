#include "platform/render/mesh_renderer.h"

#include "platform/scene/registry.h"

#include "platform/render/live_list.h"

namespace qe {

namespace {
LiveList<MeshRenderer>& renderers() {
  static LiveList<MeshRenderer> list;
  return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::live() {
  return renderers().items();
}

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o),
      mesh(o.mesh),
      shared_material(o.shared_material),
      shader(o.shader),
      texture(o.texture),
      color(o.color),
      texture_scale(o.texture_scale),
      own_(o.own_),
      use_own_(o.use_own_),
      made_(o.made_) {}

MeshRenderer::~MeshRenderer() {
  delist();
}

void MeshRenderer::enlist() {
  renderers().add(this, live_index_);
}
void MeshRenderer::delist() {
  renderers().remove(live_index_);
}

void MeshRenderer::awake() {
  // A copy of a live renderer (spawn_copy) keeps the material it was showing; otherwise build it from the
  // fields: a shared material alone is drawn as it is, any shortcut makes a material of our own.
  if (!made_) {
    made_ = true;
    const bool shortcuts = shader || texture || color != Color(1) || texture_scale != Vec2(1);
    use_own_ = !shared_material || shortcuts;
    if (use_own_) {
      if (shared_material) own_ = *shared_material;
      if (shader) own_.shader = shader;
      if (!own_.shader) own_.shader = builtin_shader("Lit");
      if (texture) own_.main_texture = texture;
      if (color != Color(1)) own_.color = color;
      if (texture_scale != Vec2(1)) own_.texture_scale = texture_scale;
    }
  }
  enlist();
}

void MeshRenderer::on_destroy() {
  delist();
}

Material& MeshRenderer::material() {
  if (!use_own_ && shared_material) own_ = *shared_material;
  use_own_ = true;
  return own_;
}

Material& MeshRenderer::renew_material(std::shared_ptr<Shader> s) {
  own_.shader = std::move(s);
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
