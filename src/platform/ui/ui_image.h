#pragma once
// A picture or a plain panel. With no sprite it is a flat rectangle of `color`; with one it is the sprite
// tinted by `color`, stretched over the rect, or nine-sliced when the sprite has a border (the corners keep
// their size: border texels become border_scale reference pixels each, shrunk where the rect is smaller than
// the corners). preserve_aspect fits an unsliced sprite inside the rect without stretching it.
// raycast_target: the image takes touches (a panel over a button keeps the button from being pressed through
// it).
#include <memory>

#include "platform/render/image.h"
#include "platform/scene/component.h"

namespace qe {

class Image final : public Component {
 public:
  static void describe(TypeBuilder<Image>& t);
  std::shared_ptr<Sprite> sprite;  // optional
  Color color{1, 1, 1, 1};
  bool preserve_aspect = false;
  bool raycast_target = true;
  float border_scale = 1.0f;
};

}  // namespace qe
