#pragma once
// Draws a mesh with a material at its object's transform while the object is active.
//
// Scene fields: "mesh" (asset name, required), "material" (asset name, optional: a material shared with other
// renderers), and the shortcuts "shader", "texture", "color", "texture_scale": when any is given (or there is
// no shared material) the renderer makes its own material from them at awake.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace qe {

class MeshRenderer : public Component {
 public:
  static void describe(TypeBuilder<MeshRenderer>& t);

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> shared_material;  // scene field "material"
  std::shared_ptr<Shader> shader;
  std::shared_ptr<Texture> texture;
  Color color{1, 1, 1, 1};
  Vec2 texture_scale{1, 1};
  // Multiplies whatever material is drawn, shared or own: lets renderers that share one material each wear a
  // colour of their own (not a scene field).
  Color tint{1, 1, 1, 1};

  void awake() override;
  // A ready copy (made ahead, outside the scene) builds its material from the fields it has then; its
  // creation step keeps that material unless a field changed in between.
  void prepare_ahead();

  // The renderer's own material: made once (a copy of the shared one, if any) and drawn from then on.
  Material& material();
  // Resets the own material to a fresh one of `s` (no texture, offset 0, scale 1, white), draws it from now
  // on and returns it. Meant to be called every frame: it reuses the same object, nothing is allocated, and a
  // shader or texture it already holds is not handed over again (each hand-over is a shared count changing).
  Material& renew_material(const std::shared_ptr<Shader>& s);
  // Draws `m` (shared with others) from now on; null goes back to the own material.
  void set_shared_material(std::shared_ptr<Material> m);
  // What the renderer draws.
  const Material& drawn_material() const { return use_own_ || !shared_material ? own_ : *shared_material; }

 private:
  // The fields a material is built from.
  struct Inputs {
    std::shared_ptr<Material> shared_material;
    std::shared_ptr<Shader> shader;
    std::shared_ptr<Texture> texture;
    Color color{1};
    Vec2 texture_scale{1};
  };
  bool made_from(const Inputs& i) const {
    return shared_material == i.shared_material && shader == i.shader && texture == i.texture &&
           color == i.color && texture_scale == i.texture_scale;
  }
  void build_material();

  Material own_;
  bool use_own_ = true;
  bool made_ = false;  // the material was built from the fields (a copy of a live renderer keeps its own)
  // Built ahead (prepare_ahead) and not yet woken, from these (kept: letting them go would cost the spawn).
  bool ahead_ = false;
  Inputs made_from_;
};

}  // namespace qe
