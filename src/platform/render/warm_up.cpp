#include "platform/render/warm_up.h"

#include "platform/render/shader.h"

namespace qe {

WarmUpFrame make_warm_up_frame(int width, int height) {
  WarmUpFrame f;
  // One opaque texel: a white texture would be drawn as plain colour and miss the textured programs.
  const std::vector<uint8_t> grey = {128, 128, 128, 255, 128, 128, 128, 255,
                                     128, 128, 128, 255, 128, 128, 128, 255};
  f.surface = std::make_shared<Texture>(2, 2, grey);  // as the game's surfaces: repeated, filtered, mipmapped
  f.sprite = std::make_shared<Texture>(2, 2, grey);   // as the UI's sprites
  f.sprite->repeat = false;
  f.sprite->mipmaps = false;
  // As a glyph page: one coverage byte a texel (the driver builds its texel fetch per format).
  f.glyphs = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(4, 128), "", TexelFormat::r8);
  f.glyphs->repeat = false;
  f.glyphs->mipmaps = false;
  // As an outlined glyph page: the glyph's coverage and its outline's.
  f.outlined_glyphs = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(8, 128), "", TexelFormat::rg8);
  f.outlined_glyphs->repeat = false;
  f.outlined_glyphs->mipmaps = false;
  f.mesh = make_builtin_mesh("cube");

  FramePlan& p = f.plan;
  p.width = width;
  p.height = height;
  p.scene.has_camera = true;
  // A tiny cube in the middle of the view, so that every draw reaches the fragment stage.
  const Mat4 model = glm::scale(Mat4(1), Vec3(0.01f));
  for (const char* name : {"Lit", "Unlit", "Transparent", "UnlitTransparent"}) {
    const Shader* shader = builtin_shader(name).get();
    for (const Texture* t :
         {static_cast<const Texture*>(nullptr), static_cast<const Texture*>(f.surface.get())}) {
      (shader->transparent ? p.transparent : p.opaque)
          .push_back({f.mesh.get(), shader, t, uint32_t(p.instances.size()), 1});
      p.instances.push_back({model, Color(1, 1, 1, 0.5f), Vec4(1, 1, 0, 0)});
    }
  }
  p.trail_vertices = {
      {Vec3(0, 0, 0.5f), Color(1)}, {Vec3(0.01f, 0, 0.5f), Color(1)}, {Vec3(0, 0.01f, 0.5f), Color(1)}};
  p.trail_count = 1;
  // Where an opaque UI quad covers the world its depth is cleared to near under a scissor first: the first
  // such clear builds the driver's clear path (a frame's worth of work many times over on a software
  // rasteriser, met when the first banner shows).
  p.hidden.push_back({0, 0, 1, 1});
  p.filled.push_back({{1, 0, 1, 1}, Color(1)});  // and a panel's colour, likewise
  struct Kind {
    const Texture* texture;
    bool alpha_only, outlined;
    bool opaque = false;
  };
  for (Kind k : {Kind{nullptr, false, false}, Kind{f.sprite.get(), false, false},
                 Kind{f.glyphs.get(), true, false}, Kind{f.outlined_glyphs.get(), true, true},
                 Kind{f.surface.get(), false, false}, Kind{nullptr, false, false, true}}) {
    const auto first = uint32_t(p.ui_vertices.size() / 4);
    for (Vec2 at : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)})
      p.ui_vertices.push_back({at, at, Color(1, 1, 1, k.opaque ? 1.0f : 0.5f), Color(0, 0, 0, 1)});
    p.ui_batches.push_back({k.texture, Vec4(0), k.alpha_only, first, 1, kNoTint, k.opaque, k.outlined});
  }
  return f;
}

}  // namespace qe
