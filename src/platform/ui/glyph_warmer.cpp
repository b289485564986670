#include "platform/ui/glyph_warmer.h"

#include <algorithm>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace qe {

namespace {

// The objects that hold a canvas, each with the first canvas it holds (the one GameObject::get_component
// gives): a look walks up from a hundred texts, and asking each parent for its canvas by type cost more than
// all the rest of the look.
struct CanvasObjects {
  std::vector<std::pair<const GameObject*, const Canvas*>> held;
  explicit CanvasObjects(World& w) {
    for (Canvas* c : w.components<Canvas>()) {
      const GameObject* o = &c->game_object();
      if (std::none_of(held.begin(), held.end(), [o](const auto& h) { return h.first == o; }))
        held.emplace_back(o, o->get_component<Canvas>());
    }
  }
  const Canvas* of(const GameObject* o) const {
    for (const auto& [holder, canvas] : held)
      if (holder == o) return canvas;
    return nullptr;
  }
};

// Window pixels per reference pixel of `o`, as the layout would give it shown: the top canvas's scale and
// every scale on the way down to it (the text's own included, the top canvas's own not; a canvas below it is
// an ordinary element). Zero when it is under no canvas.
float shown_scale(const GameObject& o, Vec2 window, const CanvasObjects& canvases) {
  float k = 1, below_top = 0;
  const Canvas* top = nullptr;
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (const Canvas* c = canvases.of(p); c && c->enabled()) {
      top = c;
      below_top = k;
    }
    const Vec3 s = p->transform().local_scale();
    k *= std::sqrt(std::abs(s.x * s.y));
  }
  return top ? below_top * Canvas::scale_for(top->reference_resolution, window) : 0;
}

}  // namespace

// A text found whole at a look (every glyph placed) stays whole while it shows the same characters at the
// same size and weight: placed glyphs are never taken out of the pages. Each place in the list of texts
// remembers what the last look found there, so only texts that changed (or moved in the list) are read
// again glyph by glyph.
void GlyphWarmer::look(World& w, Vec2 window, const GlyphCache& glyphs) {
  todo_.clear();
  bool missing = false;
  auto want = [&](bool bold, int bucket, OutlineMoves outline, uint32_t cp) {
    if (glyphs.has(bold, bucket, cp, outline)) return;
    missing = true;
    for (const Wanted& x : todo_)
      if (x.code_point == cp && x.bucket == bucket && x.bold == bold && x.outline == outline) return;
    todo_.push_back({bold, bucket, outline, cp});
  };
  const CanvasObjects canvases(w);
  size_t i = 0;
  for (Text* t : w.components<Text>()) {
    if (t->destroyed() || t->text.empty() || t->font_size <= 0) continue;
    const float k = shown_scale(t->game_object(), window, canvases);
    if (k <= 0) continue;
    const int bucket = GlyphCache::bucket_for(t->font_size * k);
    // Outlined text has pages of its own.
    const OutlineMoves outline = t->outline.a > 0 && t->outline_width > 0
                                     ? GlyphCache::outline_moves(t->outline_width, t->font_size, k, bucket)
                                     : OutlineMoves{};
    if (i == whole_.size()) whole_.emplace_back();
    Whole& seen = whole_[i++];
    if (seen.whole && seen.bold == t->bold && seen.bucket == bucket && seen.outline == outline &&
        seen.chars == t->text)
      continue;
    missing = false;
    bool digits = false;
    for (size_t pos = 0; pos < t->text.size();) {
      const uint32_t cp = next_code_point(t->text, pos);
      digits = digits || (cp >= '0' && cp <= '9');
      want(t->bold, bucket, outline, cp);
    }
    if (digits)
      for (uint32_t d = '0'; d <= '9'; ++d) want(t->bold, bucket, outline, d);
    seen = {!missing, t->bold, bucket, outline, t->text};
  }
  whole_.resize(i);
  // Taken from the back: the first texts first.
  std::reverse(todo_.begin(), todo_.end());
}

void GlyphWarmer::after_frame(World& w, Vec2 window, GlyphCache& glyphs, bool drew_new) {
  if (drew_new || !w.quiet_frame()) return;
  if (todo_.empty()) {
    if (frames_to_look_-- > 0) return;
    frames_to_look_ = kFramesBetweenLooks;
    look(w, window, glyphs);
  }
  int budget = kTexelsPerFrame;
  while (budget > 0 && !todo_.empty()) {
    const Wanted& x = todo_.back();
    if (!glyphs.warm(x.bold, x.bucket, x.code_point, x.outline, budget)) break;  // goes on next time
    todo_.pop_back();
  }
  glyphs.flush();
}

}  // namespace qe
