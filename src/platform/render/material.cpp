/*
 * Keeps a program-wide count of live materials and resolves a null shader to one shared default.
 */
#include "platform/render/material.h"

#include <atomic>

namespace qe {

namespace {
std::atomic<size_t> g_live_materials{0};
}

Material::Material() {
  ++g_live_materials;
}
Material::Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {
  ++g_live_materials;
}
// A defaulted copy would miss the count; list each new field here too.
Material::Material(const Material& o)
    : shader(o.shader),
      main_texture(o.main_texture),
      texture_offset(o.texture_offset),
      texture_scale(o.texture_scale),
      color(o.color) {
  ++g_live_materials;
}
Material::~Material() {
  --g_live_materials;
}

const Shader& Material::effective_shader() const {
  if (shader) return *shader;
  // Looked up once, on first need.
  static const std::shared_ptr<Shader> lit = builtin_shader("Lit");
  return *lit;
}

size_t Material::live_count() {
  return g_live_materials;
}

}  // namespace qe
