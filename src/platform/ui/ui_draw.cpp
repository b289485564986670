#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace qe {

namespace {

class QuadWriter {
 public:
  QuadWriter(const UiNode& n, UiDrawList& out) : n_(n), out_(out) {}

  // A rect of the element's own space with texture coordinates (u0, v0) at its top-left and (u1, v1) at its
  // bottom-right; `snap` moves it by a fraction of a pixel so that its origin lands on a whole pixel.
  // The quad written; null when there is none (empty, or clipped away whole).
  UiQuad* rect(const UiRect& r, Vec2 uv_tl, Vec2 uv_br, const Texture* tex, const Color& c, bool alpha_only,
               Vec2 snap = Vec2(0)) {
    if (r.max.x <= r.min.x || r.max.y <= r.min.y) return nullptr;
    UiQuad q;
    q.texture = tex;
    q.p0 = apply(n_.to_window, r.min) + snap;
    q.p1 = apply(n_.to_window, {r.max.x, r.min.y}) + snap;
    q.p2 = apply(n_.to_window, r.max) + snap;
    q.p3 = apply(n_.to_window, {r.min.x, r.max.y}) + snap;
    q.uv0 = {uv_tl.x, uv_br.y};
    q.uv1 = uv_br;
    q.uv2 = {uv_br.x, uv_tl.y};
    q.uv3 = uv_tl;
    q.color = c;
    q.alpha_only = alpha_only;
    q.owner = n_.object;
    if (n_.clipped) {
      q.clip = n_.clip;
      // Whole quads outside the scissor box are left out.
      const Vec2 lo = glm::min(glm::min(q.p0, q.p1), glm::min(q.p2, q.p3));
      const Vec2 hi = glm::max(glm::max(q.p0, q.p1), glm::max(q.p2, q.p3));
      if (hi.x <= q.clip.x || lo.x >= q.clip.x + q.clip.z || hi.y <= q.clip.y || lo.y >= q.clip.y + q.clip.w)
        return nullptr;
    }
    out_.quads.push_back(q);
    return &out_.quads.back();
  }

 private:
  const UiNode& n_;
  UiDrawList& out_;
};

Color image_color(const Image& img, const UiNode& n) {
  Color c = img.color;
  if (auto* b = n.object->get_component<Button>(); b && b->enabled()) {
    if (!b->interactable)
      c *= b->disabled_tint;
    else if (b->pressed())
      c *= b->pressed_tint;
  }
  c.a *= n.alpha;
  return c;
}

void draw_image(const Image& img, const UiNode& n, UiDrawList& out) {
  const Color c = image_color(img, n);
  if (c.a <= 0) return;
  QuadWriter w(n, out);
  const Sprite* s = img.sprite.get();
  if (!s || !s->texture || s->texture->width() <= 0 || s->texture->height() <= 0) {
    w.rect(n.rect, Vec2(0), Vec2(1), nullptr, c, false);
    return;
  }
  const Texture* tex = s->texture.get();
  const Vec2 tsize(float(tex->width()), float(tex->height()));
  const Vec4 sr = s->rect.z > 0 && s->rect.w > 0 ? s->rect : Vec4(0, 0, tsize);
  const Vec2 uv0 = Vec2(sr.x, sr.y) / tsize, uv1 = Vec2(sr.x + sr.z, sr.y + sr.w) / tsize;
  const Vec4 border = glm::max(s->border, Vec4(0));
  UiRect r = n.rect;
  if (border == Vec4(0)) {
    if (img.preserve_aspect) {  // the largest rect of the sprite's shape that fits, centred
      const float aspect = sr.z / sr.w;
      Vec2 size = r.size();
      if (size.x > size.y * aspect)
        size.x = size.y * aspect;
      else
        size.y = size.x / aspect;
      const Vec2 c0 = r.center();
      r = {c0 - size * 0.5f, c0 + size * 0.5f};
    }
    w.rect(r, uv0, uv1, tex, c, false);
    return;
  }
  // Nine slices. Borders in reference pixels, shrunk to fit a rect smaller than its corners.
  float l = border.x * img.border_scale, t = border.y * img.border_scale;
  float rr = border.z * img.border_scale, b = border.w * img.border_scale;
  const Vec2 size = r.size();
  if (l + rr > size.x && l + rr > 0) {
    const float f = size.x / (l + rr);
    l *= f;
    rr *= f;
  }
  if (t + b > size.y && t + b > 0) {
    const float f = size.y / (t + b);
    t *= f;
    b *= f;
  }
  const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rr, r.max.x};
  const float ys[4] = {r.max.y, r.max.y - t, r.min.y + b, r.min.y};  // top to bottom
  const float us[4] = {uv0.x, (sr.x + border.x) / tsize.x, (sr.x + sr.z - border.z) / tsize.x, uv1.x};
  const float vs[4] = {uv0.y, (sr.y + border.y) / tsize.y, (sr.y + sr.w - border.w) / tsize.y, uv1.y};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      w.rect({{xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]},
             tex, c, false);
}

void draw_text(const Text& text, const UiNode& n, GlyphCache& glyphs, UiDrawList& out) {
  if (text.text.empty() || text.font_size <= 0) return;
  Color c = text.color;
  c.a *= n.alpha;
  if (c.a <= 0) return;
  const float k = linear_scale(n.to_window);  // window pixels per reference pixel
  if (k <= 0) return;
  const UiRect& r = n.rect;
  const TextLayout& tl = text.layout(r.size().x);
  const int bucket = GlyphCache::bucket_for(text.font_size * k);
  const float per_texel = text.font_size / float(bucket);  // reference pixels per atlas texel
  const bool snap = axis_aligned(n.to_window);
  float top = r.max.y;
  if (text.alignment.v == VAlign::Middle) top = r.center().y + tl.size.y * 0.5f;
  if (text.alignment.v == VAlign::Bottom) top = r.min.y + tl.size.y;
  QuadWriter w(n, out);
  // The outline: the glyph's coverage again in the outline's colour, moved out in eight directions beneath
  // it. At least a window pixel wide, so that a small label keeps its outline on a small screen. Its pages
  // hold it made already (see GlyphCache::outline_moves), in the glyph's own rectangle grown by its width:
  // one quad a glyph and one sample a pixel draw both.
  Color outline = text.outline;
  outline.a *= n.alpha;
  const bool outlined = outline.a > 0 && text.outline_width > 0;
  const OutlineMoves moves =
      outlined ? GlyphCache::outline_moves(text.outline_width, text.font_size, k, bucket) : OutlineMoves{};
  for (size_t li = 0; li < tl.lines.size(); ++li) {
    const TextLine& line = tl.lines[li];
    const float baseline = top - tl.ascent - float(li) * tl.line_height;
    float x = r.min.x;
    if (text.alignment.h == HAlign::Center) x = r.center().x - line.width * 0.5f;
    if (text.alignment.h == HAlign::Right) x = r.max.x - line.width;
    for (size_t gi = line.first; gi < line.first + line.count; ++gi) {
      const PlacedGlyph& pg = tl.glyphs[gi];
      const AtlasGlyph& g = glyphs.glyph(text.bold, bucket, pg.code_point, moves);
      if (!g.page) continue;
      const Vec2 pen(x + pg.x, baseline);
      const Vec2 tl_corner = pen + Vec2(g.offset.x, -g.offset.y) * per_texel;
      const Vec2 size = Vec2(g.rect.z, g.rect.w) * per_texel;
      const UiRect gr{{tl_corner.x, tl_corner.y - size.y}, {tl_corner.x + size.x, tl_corner.y}};
      Vec2 shift(0);
      if (snap) {
        const Vec2 origin = apply(n.to_window, pen);
        shift = glm::round(origin) - origin;
      }
      const Vec2 psize(float(g.page->width()), float(g.page->height()));
      const Vec2 uv_tl = Vec2(g.rect.x, g.rect.y) / psize,
                 uv_br = Vec2(g.rect.x + g.rect.z, g.rect.y + g.rect.w) / psize;
      if (UiQuad* q = w.rect(gr, uv_tl, uv_br, g.page, c, true, shift); q && outlined) q->outline = outline;
    }
  }
}

}  // namespace

void build_draw_list(const UiLayout& layout, GlyphCache& glyphs, UiDrawList& out) {
  for (const UiNode& n : layout.nodes()) {
    if (n.alpha <= 0 || !n.visible()) continue;
    if (auto* img = n.object->get_component<Image>(); img && img->enabled()) draw_image(*img, n, out);
    if (auto* text = n.object->get_component<Text>(); text && text->enabled())
      draw_text(*text, n, glyphs, out);
  }
  glyphs.flush();
}

}  // namespace qe
