#pragma once
// Shaders as the game names them. The renderer has one GLSL program per lighting model; a Shader asset picks
// the model and whether the surface blends.
//   "Lit":              texture x colour, one directional light + ambient, fog
//   "Unlit":            texture x colour, fog
//   "Transparent":      as Lit, alpha blended, drawn after the opaque objects, back to front
//   "UnlitTransparent": as Unlit, alpha blended
#include <memory>
#include <string>

namespace qe {

struct Shader {
  std::string name;
  bool lit = true;
  bool transparent = false;
};

// The four shaders above (the same objects register_render_assets adds). Null for another name.
std::shared_ptr<Shader> builtin_shader(const std::string& name);

}  // namespace qe
