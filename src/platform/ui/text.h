#pragma once
// A label. font_size is in reference pixels (the size of the em); the glyphs are rasterised at the pixel size
// they end up at on screen, so text is crisp at any window size. With wrap the text breaks between words to
// fit the rect's width; without it every '\n' starts a line and lines may overflow the rect.
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/text_alignment.h"
#include "platform/ui/text_layout.h"

namespace qe {

class Text final : public Component {
 public:
  static void describe(TypeBuilder<Text>& t);
  std::string text;
  float font_size = 48;
  Color color{0.12f, 0.12f, 0.14f, 1};
  TextAlignment alignment;  // middle center
  bool bold = false;
  bool wrap = false;
  // A dark edge round every glyph keeps light text readable over anything behind it (the sky, the road, a
  // bright theme). Drawn when its alpha is above 0; the width is in reference pixels.
  Color outline{0, 0, 0, 0};
  float outline_width = 0;

  // The size the text needs on unwrapped lines, in reference pixels.
  Vec2 preferred_size() const { return measure(text, font_size, bold); }
  // The laid-out text for a rect `width` wide (cached until the text, size, face or width changes).
  const TextLayout& layout(float width) const;

 private:
  mutable TextLayout cache_;
  mutable std::string cache_text_;
  mutable float cache_size_ = -1, cache_width_ = -1;
  mutable bool cache_bold_ = false, cache_wrap_ = false;
};

}  // namespace qe
