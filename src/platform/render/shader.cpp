/*
 * Hands out four shared Shader objects, made together on the first call; the two flags are lit,
 * then transparent. Callers share one object per name, so changing it changes it for all of them.
 */
#include "platform/render/shader.h"

namespace qe {

std::shared_ptr<Shader> builtin_shader(const std::string& name) {
  static const auto lit = std::make_shared<Shader>(Shader{"Lit", true, false});
  static const auto unlit = std::make_shared<Shader>(Shader{"Unlit", false, false});
  static const auto transparent = std::make_shared<Shader>(Shader{"Transparent", true, true});
  static const auto unlit_transparent = std::make_shared<Shader>(Shader{"UnlitTransparent", false, true});
  if (name == "Lit") return lit;
  if (name == "Unlit") return unlit;
  if (name == "Transparent") return transparent;
  if (name == "UnlitTransparent") return unlit_transparent;
  return nullptr;
}

}  // namespace qe
