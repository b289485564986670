#pragma once
// The avatar profile: the player chooses which bought ball the rolling ball wears. The skin selection lives
// in statics that the ball's skin and the spinning preview read.
#include <memory>

#include "platform/render/image.h"
#include "platform/scene/component.h"

namespace quillane {

class Profile : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Profile>& t);
  // 1 once the profile's first frame has run in this app run.
  static int Position;
  // The texture of the selected avatar's sprite.
  static std::shared_ptr<qe::Texture> BallTexture;
  static int newSelectedIndex;
  static int previousSelectedIndex;
};

}  // namespace quillane
