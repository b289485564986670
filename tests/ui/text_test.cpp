// Text: measuring, wrapping, alignment words, UTF-8, and glyphs rasterised at the size they are shown at.
#include <algorithm>

#include "platform/ui/glyph_cache.h"
#include "platform/ui/utf8.h"
#include "ui_test_support.h"

namespace {

using namespace uitest;

TEST(Measure, GrowsWithTheTextAndScalesWithTheSize) {
  const Vec2 short_text = qe::measure("Play", 48, false);
  const Vec2 long_text = qe::measure("Play again", 48, false);
  EXPECT_GT(short_text.x, 48);
  EXPECT_GT(long_text.x, short_text.x + 100);
  EXPECT_FLOAT_EQ(long_text.y, short_text.y) << "one line is one line high";
  const Vec2 doubled = qe::measure("Play again", 96, false);
  EXPECT_NEAR(doubled.x, 2 * long_text.x, 1e-3f * long_text.x);
  EXPECT_NEAR(doubled.y, 2 * long_text.y, 1e-3f * long_text.y);
  EXPECT_GT(qe::measure("Play again", 48, true).x, long_text.x) << "bold is wider";
  // Each further line adds one line height; the widest line sets the width.
  const Vec2 two = qe::measure("Play again\nPlay", 48, false);
  // The pitch comes from the layout: n lines are as high as one line plus n - 1 times line_height,
  // which need not equal the height of a single line.
  const float line = qe::layout_text("x", 48, false).line_height;
  EXPECT_FLOAT_EQ(two.x, long_text.x);
  EXPECT_NEAR(two.y, long_text.y + line, 1e-3f);
  EXPECT_EQ(qe::measure("", 48, false), Vec2(0));
  // Height: roughly the font's ascent plus descent, a bit more than the size of the em.
  EXPECT_GT(short_text.y, 48);
  EXPECT_LT(short_text.y, 48 * 1.3f);
}

TEST(Wrap, BreaksBetweenWordsAndInsideWordsTooLongForALine) {
  const std::string text = "the ball rolls down an endless road and jump pads throw it up";
  const float width = 400;
  const qe::TextLayout l = qe::layout_text(text, 48, false, width);
  EXPECT_GT(l.lines.size(), 2u);
  size_t glyphs = 0;
  auto line_text = [&](const qe::TextLine& line) {
    std::string t;
    // The cast to char holds only because the text is plain ASCII.
    for (size_t g = line.first; g < line.first + line.count; ++g) t += char(l.glyphs[g].code_point);
    return t;
  };
  for (size_t i = 0; i < l.lines.size(); ++i) {
    EXPECT_LE(l.lines[i].width, width);
    if (i + 1 < l.lines.size()) {  // greedy: the next line's first word would not have fitted
      // When the next line is a single word, find returns npos and substr takes the whole line.
      const std::string next = line_text(l.lines[i + 1]);
      EXPECT_GT(qe::measure(line_text(l.lines[i]) + " " + next.substr(0, next.find(' ')), 48, false).x,
                width);
    }
    // The text has 61 characters, so four lines would carry 58 glyphs, one space being lost at
    // each of the three breaks.
    glyphs += l.lines[i].count;
  }
  // Every letter is on some line; only the spaces where lines break are gone.
  EXPECT_EQ(glyphs, text.size() - (l.lines.size() - 1));
  // With no space to break at, the word is split between letters, and each piece must still fit
  // into 100 pixels.
  const qe::TextLayout word = qe::layout_text("Congratulations", 48, false, 100);
  EXPECT_GT(word.lines.size(), 1u);
  for (const qe::TextLine& line : word.lines) EXPECT_LE(line.width, 100);
  EXPECT_EQ(qe::layout_text(text, 48, false, 0).lines.size(), 1u) << "no width: no wrapping";
}

TEST(Alignment, WordsInEitherOrder) {
  using qe::HAlign;
  using qe::VAlign;
  struct Case {
    const char* text;
    bool ok;
    HAlign h;
    VAlign v;
  };
  // A single word sets its own axis and the other one falls to the centre. Center serves either
  // axis, so "center left" is left and middle. Two words for one axis, an unknown word, a third
  // word and an empty text are refused.
  const Case cases[] = {
      {"center", true, HAlign::Center, VAlign::Middle},
      {"top left", true, HAlign::Left, VAlign::Top},
      {"left top", true, HAlign::Left, VAlign::Top},
      {"middle-right", true, HAlign::Right, VAlign::Middle},
      {"bottom_center", true, HAlign::Center, VAlign::Bottom},
      {"center left", true, HAlign::Left, VAlign::Middle},
      {"right", true, HAlign::Right, VAlign::Middle},
      {"top", true, HAlign::Center, VAlign::Top},
      {"left right", false, {}, {}},
      {"upper left", false, {}, {}},
      {"", false, {}, {}},
      {"top left center", false, {}, {}},
  };
  for (const Case& c : cases) {
    auto a = qe::TextAlignment::parse(c.text);
    ASSERT_EQ(a.has_value(), c.ok) << c.text;
    if (!a) continue;
    EXPECT_EQ(a->h, c.h) << c.text;
    EXPECT_EQ(a->v, c.v) << c.text;
    EXPECT_EQ(qe::TextAlignment::parse(a->to_string()), a) << c.text;
  }
}

// Broken input yields one U+FFFD for each bad byte, and decoding picks up again at the next byte,
// so the z after 0xFF survives.
TEST(Utf8, DecodesTextAndSurvivesBrokenBytes) {
  EXPECT_EQ(qe::decode_utf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
  EXPECT_EQ(qe::decode_utf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));              // cut short
  EXPECT_EQ(qe::decode_utf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // overlong
  EXPECT_EQ(qe::decode_utf8("\xFFz"), (std::vector<uint32_t>{0xFFFD, 'z'}));
  EXPECT_GT(qe::measure("caf\xC3\xA9", 48, false).x, qe::measure("caf", 48, false).x);
}

// The glyph quads of a text: their total height in window pixels and their atlas texel height.
struct GlyphSizes {
  float window = 0, texels = 0;
};
// Shows a single H in a window of the given size, so the draw list should hold exactly one quad.
// The world ends with the call, and just the two numbers leave it.
GlyphSizes glyph_sizes(int width, int height) {
  UiWorld u(width, height);
  GameObject* label =
      u.element("Label", u.canvas(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200}});
  auto* t = label->add_component<qe::Text>();
  t->text = "H";
  t->font_size = 100;
  u.frame();
  GlyphSizes s;
  EXPECT_EQ(u.ui().draw_list().quads.size(), 1u);
  // ASSERT_EQ would need a void function, so an empty list returns zeros here; the caller's ratio
  // 0 / 0 is then NaN and fails EXPECT_NEAR.
  if (u.ui().draw_list().quads.empty()) return s;
  const qe::UiQuad& q = u.ui().draw_list().quads[0];
  EXPECT_TRUE(q.alpha_only);
  EXPECT_NE(q.texture, nullptr);
  s.window = q.p3.y - q.p0.y;
  // p0 is a bottom corner and p3 the top one above it, while v grows downward in the atlas, so the
  // subtraction is turned round to stay positive.
  s.texels = (q.uv0.y - q.uv3.y) * float(q.texture->height());
  return s;
}

TEST(Glyphs, AreRasterisedAtTheSizeTheyAreShownAt) {
  // A glyph kept at one fixed size could not come near one texel per pixel in all three windows.
  // The odd window scales by about 0.648, which puts the font near 64.8 pixels.
  const GlyphSizes big = glyph_sizes(1080, 1920), small = glyph_sizes(540, 960), odd = glyph_sizes(700, 1244);
  EXPECT_NEAR(small.window, big.window * 0.5f, 1.5f);
  for (const GlyphSizes& s : {big, small, odd})
    EXPECT_NEAR(s.texels / s.window, 1.0f, 0.05f) << "an atlas texel is about a window pixel";
  EXPECT_GT(big.window, 60);  // a capital H of a 100 px font
}

TEST(Glyphs, TextIsPlacedByItsAlignment) {
  UiWorld u;
  GameObject* label = u.element("Label", u.canvas(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {800, 400}});
  auto* t = label->add_component<qe::Text>();
  t->text = "Menu";
  auto extent = [&](const char* alignment) {
    t->alignment = *qe::TextAlignment::parse(alignment);
    u.frame();
    // Starts inside out, so the first corner replaces both the minimum and the maximum.
    Vec4 box(1e9f, 1e9f, -1e9f, -1e9f);
    for (const qe::UiQuad& q : u.ui().draw_list().quads)
      for (Vec2 p : {q.p0, q.p2}) box = Vec4(glm::min(Vec2(box), p), glm::max(Vec2(box.z, box.w), p));
    return box;  // min x, min y, max x, max y
  };
  const Vec4 tl = extent("top left"), mc = extent("middle center"), br = extent("bottom right");
  // The label covers 100 to 900 across and 100 to 500 upward, with its centre at (500, 300). The
  // slack leaves room for a gap between the glyph quads and the label's edges, more of it
  // vertically.
  EXPECT_NEAR(tl.x, 100, 6);
  EXPECT_NEAR(tl.w, 500, 14);
  EXPECT_NEAR(br.z, 900, 6);
  EXPECT_NEAR(br.y, 100, 16);
  EXPECT_NEAR((mc.x + mc.z) * 0.5f, 500, 3);
  EXPECT_NEAR((mc.y + mc.w) * 0.5f, 300, 8);
}

// An outline's moves: whole window pixels, at least one, the far side (right, up) taking the half a pixel
// a width between two whole ones leaves over; in texels of the bucket, and no wider than its pages take.
TEST(Glyphs, AnOutlineMovesItsCopiesByWholePixels) {
  struct Case {
    float width, font_size, scale;
    int bucket;
    qe::OutlineMoves want;
    const char* what;
  };
  for (const Case& c : {
           Case{0, 48, 0.5f, 24, {}, "no width, no outline"},
           Case{0.5f, 48, 0.5f, 24, {1, 1, 1, 1}, "less than a pixel: one"},
           Case{3, 48, 0.5f, 24, {2, 1, 1, 1}, "a pixel and a half"},
           Case{8, 48, 0.5f, 24, {4, 4, 3, 3}, "four pixels; the diagonals 2.8"},
           Case{3, 48, 0.5f, 48, {4, 2, 2, 2}, "rasterised twice as large: twice the texels"},
           Case{1000, 48, 0.5f, 24, {16, 16, 16, 16}, "as wide as the page takes"},
       })
    EXPECT_EQ(qe::GlyphCache::outline_moves(c.width, c.font_size, c.scale, c.bucket), c.want) << c.what;
}

// An outlined glyph's page holds the glyph's own coverage and, beneath it, its outline: the coverage moved
// right and up by `far`, left and down by `near`, within the glyph's rectangle grown by the outline.
TEST(Glyphs, AnOutlinedGlyphCarriesItsOutlineOnItsPage) {
  qe::GlyphCache cache;
  const qe::OutlineMoves moves{3, 1, 2, 1};
  const qe::AtlasGlyph plain = cache.glyph(true, 40, 'H'), outlined = cache.glyph(true, 40, 'H', moves);
  ASSERT_TRUE(plain.page && outlined.page);
  EXPECT_NE(plain.page, outlined.page) << "outlined glyphs have pages of their own";
  EXPECT_EQ(plain.page->format(), qe::TexelFormat::r8);
  ASSERT_EQ(outlined.page->format(), qe::TexelFormat::rg8);
  EXPECT_TRUE(cache.has(true, 40, 'H', moves));
  EXPECT_FALSE(cache.has(true, 40, 'H', {2, 1, 2, 1})) << "another outline is another glyph";
  const int m = 3;  // the margin: the widest move
  EXPECT_EQ(outlined.rect.z, plain.rect.z + 2 * m);
  EXPECT_EQ(outlined.rect.w, plain.rect.w + 2 * m);
  EXPECT_EQ(outlined.offset, plain.offset - Vec2(m)) << "the glyph stays where it was";
  auto value = [](const qe::AtlasGlyph& g, int x, int y, int channel) {
    const qe::Texture& t = *g.page;
    const int n = t.texel_bytes();
    return t.rgba()[(size_t(g.rect.y + y) * size_t(t.width()) + size_t(g.rect.x + x)) * n + channel];
  };
  // The glyph's coverage, texel for texel; the box of its ink and of the outline's.
  glm::ivec4 ink(1 << 20, 1 << 20, -1, -1), outline = ink;
  auto grow = [](glm::ivec4& box, int x, int y) {
    box = glm::ivec4(std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y));
  };
  for (int y = 0; y < int(outlined.rect.w); ++y)
    for (int x = 0; x < int(outlined.rect.z); ++x) {
      const bool inside = x >= m && y >= m && x < m + int(plain.rect.z) && y < m + int(plain.rect.w);
      const int own = value(outlined, x, y, 0);
      ASSERT_EQ(own, inside ? value(plain, x - m, y - m, 0) : 0) << x << ", " << y;
      if (own > 0) grow(ink, x, y);
      if (value(outlined, x, y, 1) > 0) grow(outline, x, y);
    }
  ASSERT_GE(ink.z, 0);
  // Rows run downwards: up is towards row 0.
  EXPECT_EQ(outline, glm::ivec4(ink.x - 1, ink.y - 3, ink.z + 3, ink.w + 1));
}

// Glyphs of both faces, every size and every outline share pages (one set for plain glyphs, one for
// outlined), so that a screen's texts draw together; each keeps texels of its own, as it had alone.
TEST(Glyphs, TextsOfEverySizeShareTheirPages) {
  struct Asked {
    bool bold;
    int bucket;
    uint32_t code_point;
    qe::OutlineMoves moves;
  };
  std::vector<Asked> asked;
  for (bool bold : {false, true})
    for (int bucket : {qe::GlyphCache::kMinBucket, 14, 40, 120, qe::GlyphCache::kMaxBucket})
      for (qe::OutlineMoves moves :
           {qe::OutlineMoves{}, qe::OutlineMoves{2, 1, 1, 1}, qe::OutlineMoves{3, 3, 2, 2}})
        for (uint32_t c : {uint32_t('g'), uint32_t('7')}) asked.push_back({bold, bucket, c, moves});
  qe::GlyphCache cache;
  std::vector<qe::AtlasGlyph> placed;
  for (const Asked& a : asked) placed.push_back(cache.glyph(a.bold, a.bucket, a.code_point, a.moves));
  const qe::Texture* pages[2] = {placed[0].page, placed[2].page};  // plain, outlined
  ASSERT_TRUE(pages[0] && pages[1]);
  EXPECT_NE(pages[0], pages[1]);
  for (size_t i = 0; i < asked.size(); ++i) {
    const bool outlined = asked[i].moves != qe::OutlineMoves{};
    const qe::AtlasGlyph& g = placed[i];
    ASSERT_EQ(g.page, pages[outlined]) << i;
    EXPECT_GE(g.rect.x, 1);
    EXPECT_GE(g.rect.y, 1);
    EXPECT_LE(g.rect.x + g.rect.z, float(g.page->width()) - 1);
    EXPECT_LE(g.rect.y + g.rect.w, float(g.page->height()) - 1);
    // An empty texel between any two glyphs of a page: filtering never reads a neighbour's ink.
    for (size_t j = 0; j < i; ++j) {
      const qe::AtlasGlyph& o = placed[j];
      if (o.page != g.page) continue;
      const bool apart = g.rect.x >= o.rect.x + o.rect.z + 1 || o.rect.x >= g.rect.x + g.rect.z + 1 ||
                         g.rect.y >= o.rect.y + o.rect.w + 1 || o.rect.y >= g.rect.y + g.rect.w + 1;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
    // The same texels as the glyph placed alone in a cache of its own.
    qe::GlyphCache alone;
    const qe::AtlasGlyph a = alone.glyph(asked[i].bold, asked[i].bucket, asked[i].code_point, asked[i].moves);
    ASSERT_EQ(a.rect.z, g.rect.z);
    ASSERT_EQ(a.rect.w, g.rect.w);
    EXPECT_EQ(a.offset, g.offset);
    const int n = g.page->texel_bytes();
    for (int y = 0; y < int(g.rect.w); ++y) {
      const auto row = [&](const qe::AtlasGlyph& x) {
        return x.page->rgba().begin() +
               ptrdiff_t((size_t(x.rect.y + float(y)) * size_t(x.page->width()) + size_t(x.rect.x)) *
                         size_t(n));
      };
      ASSERT_TRUE(std::equal(row(g), row(g) + ptrdiff_t(g.rect.z) * n, row(a))) << i << ", row " << y;
    }
  }
  EXPECT_EQ(cache.page_count(), 2u);
}

}  // namespace

// Glyphs of texts not drawn yet (a hidden panel) are placed ahead in quiet frames; a text that changes its
// characters or the size it shows at after it was found whole gets the new ones too.
TEST(Glyphs, HiddenTextsAreWarmedAheadAndAgainWhenTheyChange) {
  UiWorld u;
  GameObject* canvas = u.canvas();
  GameObject* panel = u.element("Panel", canvas);
  panel->set_active(false);
  auto* t = u.element("Label", panel)->add_component<qe::Text>();
  t->text = "AB";
  t->font_size = 50;
  const qe::GlyphCache& glyphs = u.ui().glyphs();
  auto placed = [&](const std::string& chars, float scale) {
    const int bucket = qe::GlyphCache::bucket_for(50 * scale);
    return std::all_of(chars.begin(), chars.end(),
                       [&](char c) { return glyphs.has(false, bucket, uint32_t(c)); });
  };
  constexpr int kRound = 2 * qe::GlyphWarmer::kFramesBetweenLooks + 4;
  u.frames(kRound);
  EXPECT_TRUE(placed("AB", 1));
  struct Change {
    const char* text;
    float scale;
  };
  for (const Change& c : {Change{"CD", 1}, Change{"CD", 3}, Change{"EF", 3}, Change{"E7", 3}}) {
    t->text = c.text;
    panel->transform().set_local_scale(qe::Vec3(c.scale, c.scale, 1));
    EXPECT_FALSE(placed(c.text, c.scale)) << c.text << " at " << c.scale;
    u.frames(kRound);
    EXPECT_TRUE(placed(c.text, c.scale)) << c.text << " at " << c.scale;
  }
  EXPECT_TRUE(placed("0123456789", 3)) << "a text with a digit gets all ten";
  // The canvas's own scale is not the text's: the layout fits the canvas to the window.
  canvas->transform().set_local_scale(qe::Vec3(5, 5, 1));
  t->text = "GH";
  u.frames(kRound);
  EXPECT_TRUE(placed("GH", 3));
  EXPECT_FALSE(panel->active_in_hierarchy()) << "none of it was drawn";
}

// A glyph placed ahead a part at a time (a few rows each frame, the drawing meanwhile asking for another
// glyph, or for the one on its way) lands where glyph() alone puts it, texel for texel.
TEST(Glyphs, AGlyphWarmedInPartsIsTheGlyphMadeWhole) {
  const qe::OutlineMoves moves{3, 1, 2, 1};
  constexpr int kBucket = 120;
  qe::GlyphCache whole, parts;
  struct Ask {
    uint32_t code_point;
    qe::OutlineMoves outline;
  };
  // The order the rectangles are taken in: '8' first (at its first part), 'W' drawn while it is on its way.
  const Ask order[] = {{'8', moves}, {'W', {}}, {'g', moves}, {' ', moves}, {'Q', {}}};
  for (const Ask& a : order) whole.glyph(false, kBucket, a.code_point, a.outline);

  auto warm_until = [&](const Ask& a, int parts_before_drawn, const Ask* drawn) {
    int calls = 0;
    for (;;) {
      int budget = 700;
      ++calls;
      if (parts.warm(false, kBucket, a.code_point, a.outline, budget)) return calls;
      if (calls == parts_before_drawn && drawn) {
        parts.glyph(false, kBucket, drawn->code_point, drawn->outline);
      }
      if (calls > 1000) return calls;
    }
  };
  EXPECT_GT(warm_until(order[0], 2, &order[1]), 3) << "a large outlined glyph takes several parts";
  EXPECT_TRUE(parts.has(false, kBucket, 'W'));
  // 'g' is asked for by the drawing half way: that finishes it.
  int budget = 700;
  EXPECT_FALSE(parts.warm(false, kBucket, 'g', moves, budget));
  parts.glyph(false, kBucket, 'g', moves);
  EXPECT_TRUE(parts.has(false, kBucket, 'g', moves));
  warm_until(order[3], 0, nullptr);
  warm_until(order[4], 0, nullptr);
  EXPECT_EQ(parts.glyph_count(), whole.glyph_count());
  EXPECT_EQ(parts.page_count(), whole.page_count());
  for (const Ask& a : order) {
    const qe::AtlasGlyph& w = whole.glyph(false, kBucket, a.code_point, a.outline);
    const qe::AtlasGlyph& p = parts.glyph(false, kBucket, a.code_point, a.outline);
    EXPECT_EQ(w.rect, p.rect) << char(a.code_point);
    EXPECT_EQ(w.offset, p.offset) << char(a.code_point);
    ASSERT_EQ(w.page == nullptr, p.page == nullptr) << char(a.code_point);
    if (w.page) {
      EXPECT_TRUE(w.page->rgba() == p.page->rgba()) << char(a.code_point);
    }
  }
}
