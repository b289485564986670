#pragma once
// A material: which shader, which texture, how the texture is placed, and the tint. A plain value: copying
// one makes an independent material. The live count lets tests check that per-frame material changes allocate
// nothing.
#include <cstddef>
#include <memory>

#include "platform/core/types.h"
#include "platform/render/image.h"
#include "platform/render/shader.h"

namespace qe {

class Material {
 public:
  Material();
  explicit Material(std::shared_ptr<Shader> shader);
  Material(const Material& o);
  Material& operator=(const Material& o) = default;
  ~Material();

  std::shared_ptr<Shader> shader;         // null: "Lit"
  std::shared_ptr<Texture> main_texture;  // null: plain white
  Vec2 texture_offset{0, 0};
  Vec2 texture_scale{1, 1};
  Color color{1, 1, 1, 1};

  // The shader actually used (never null).
  const Shader& effective_shader() const;
  bool transparent() const { return effective_shader().transparent; }

  // Material objects alive right now, anywhere in the program.
  static size_t live_count();
};

}  // namespace qe
