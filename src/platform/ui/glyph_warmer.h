#pragma once
// Rasterises ahead the glyphs the scene's texts can show, hidden panels' texts too, a few at the end of each
// frame that drew no new glyph and brought no object into the scene (World::quiet_frame): a panel that shows
// for the first time (the game-over card) then finds its glyphs in the pages and its first frame costs what
// its later frames do. Each text is taken at the pixel size it shows at where it stands now (its canvas's
// scale and its parents' scales), with its outline; a text with a digit in it gets all ten, since its number
// changes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/ui/glyph_cache.h"

namespace qe {

class World;

class GlyphWarmer {
 public:
  // The work a frame gives it, in texels written (GlyphCache::warm): a large outlined glyph, the game-over
  // card's score, takes several frames.
  static constexpr int kTexelsPerFrame = 6000;
  static constexpr int kFramesBetweenLooks = 30;  // how often the texts are looked over for new glyphs
  // At the end of a frame; `drew_new` tells whether the frame's own drawing placed glyphs.
  void after_frame(World& w, Vec2 window, GlyphCache& glyphs, bool drew_new);
  size_t waiting() const { return todo_.size(); }

 private:
  struct Wanted {
    bool bold;
    int bucket;
    OutlineMoves outline;  // none: a plain glyph
    uint32_t code_point;
  };
  // What the last look found at a place in the list of texts: whether every glyph of it was placed.
  struct Whole {
    bool whole = false;
    bool bold = false;
    int bucket = 0;
    OutlineMoves outline;
    std::string chars;
  };
  void look(World& w, Vec2 window, const GlyphCache& glyphs);
  std::vector<Wanted> todo_;
  std::vector<Whole> whole_;
  int frames_to_look_ = 0;
};

}  // namespace qe
