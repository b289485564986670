/*
 * Registers the image's fields by name for the type registry; `sprite` alone is marked optional,
 * so an image may lack one.
 */
#include "platform/ui/ui_image.h"

#include "platform/scene/registry.h"

namespace qe {

void Image::describe(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite).optional();
  t.field("color", &Image::color);
  t.field("preserve_aspect", &Image::preserve_aspect);
  t.field("raycast_target", &Image::raycast_target);
  t.field("border_scale", &Image::border_scale);
}

}  // namespace qe
