#include "platform/ui/glyph_warmer.h"

#include <algorithm>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace qe {

namespace {

// Window pixels per reference pixel of `o`, as the layout would give it shown: the top canvas's scale and
// every scale on the way down to it. Zero when it is under no canvas.
float shown_scale(const GameObject& o, Vec2 window) {
  float k = 1;
  const Canvas* top = nullptr;
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (auto* c = p->get_component<Canvas>(); c && c->enabled()) {
      top = c;
      k = 1;  // a canvas's own transform does not count; canvases further up take over
      continue;
    }
    const Vec3 s = p->transform().local_scale();
    k *= std::sqrt(std::abs(s.x * s.y));
  }
  return top ? k * Canvas::scale_for(top->reference_resolution, window) : 0;
}

}  // namespace

void GlyphWarmer::look(World& w, Vec2 window, const GlyphCache& glyphs) {
  todo_.clear();
  auto want = [&](bool bold, int bucket, OutlineMoves outline, uint32_t cp) {
    if (glyphs.has(bold, bucket, cp, outline)) return;
    for (const Wanted& x : todo_)
      if (x.code_point == cp && x.bucket == bucket && x.bold == bold && x.outline == outline) return;
    todo_.push_back({bold, bucket, outline, cp});
  };
  for (Text* t : w.components<Text>()) {
    if (t->destroyed() || t->text.empty() || t->font_size <= 0) continue;
    const float k = shown_scale(t->game_object(), window);
    if (k <= 0) continue;
    const int bucket = GlyphCache::bucket_for(t->font_size * k);
    // Outlined text has pages of its own.
    const OutlineMoves outline = t->outline.a > 0 && t->outline_width > 0
                                     ? GlyphCache::outline_moves(t->outline_width, t->font_size, k, bucket)
                                     : OutlineMoves{};
    bool digits = false;
    for (size_t pos = 0; pos < t->text.size();) {
      const uint32_t cp = next_code_point(t->text, pos);
      digits = digits || (cp >= '0' && cp <= '9');
      want(t->bold, bucket, outline, cp);
    }
    if (digits)
      for (uint32_t d = '0'; d <= '9'; ++d) want(t->bold, bucket, outline, d);
  }
  // Taken from the back: the first texts first.
  std::reverse(todo_.begin(), todo_.end());
}

void GlyphWarmer::after_frame(World& w, Vec2 window, GlyphCache& glyphs, bool drew_new) {
  if (drew_new) return;
  if (todo_.empty()) {
    if (frames_to_look_-- > 0) return;
    frames_to_look_ = kFramesBetweenLooks;
    look(w, window, glyphs);
  }
  for (int n = 0; n < kGlyphsPerFrame && !todo_.empty();) {
    const Wanted x = todo_.back();
    todo_.pop_back();
    if (glyphs.has(x.bold, x.bucket, x.code_point, x.outline)) continue;
    glyphs.glyph(x.bold, x.bucket, x.code_point, x.outline);
    ++n;
  }
  glyphs.flush();
}

}  // namespace qe
