#pragma once
// Turns the laid-out UI into the renderer's quads: images (plain, stretched, fitted or nine-sliced) and text
// (glyph quads from the atlases), tinted by buttons' pressed and disabled looks and faded by canvas groups,
// in draw order.
#include "platform/render/ui_draw_list.h"
#include "platform/ui/glyph_cache.h"
#include "platform/ui/ui_layout.h"

namespace qe {

void build_draw_list(const UiLayout& layout, GlyphCache& glyphs, UiDrawList& out);

}  // namespace qe
