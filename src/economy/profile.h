#pragma once
// The avatar profile: one lasting object that lists the bought balls as touchable entries, tints the chosen
// one and publishes its skin in statics that the rolling ball and the turning preview read. The choice is
// kept across app starts.
#include <memory>
#include <vector>

#include "platform/render/image.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/ui/ui_image.h"

namespace quillane {

class Profile : public qe::Component {
 public:
  struct Avatar {
    std::shared_ptr<qe::Sprite> Image;
  };

  static void describe(qe::TypeBuilder<Profile>& t);
  static qe::Ref<Profile> Instance;
  // The skin of the chosen ball.
  static std::shared_ptr<qe::Texture> BallTexture;
  // 1 once the profile's first frame has run in this app run.
  static int Position;
  static int newSelectedIndex;
  static int previousSelectedIndex;

  std::vector<Avatar> AvatarsList;
  qe::Template AvatarUITemplate;
  qe::ObjectRef AvatarsScrollView;
  qe::ObjectRef g;
  qe::Color ActiveAvatarColor{1, 1, 1, 1};
  qe::Color DefaultAvatarColor{1, 1, 1, 1};
  qe::Ref<qe::Image> CurrentAvatar;
  qe::ObjectRef Loading;

  void awake() override;
  void start() override;

  void AddAvatar(std::shared_ptr<qe::Sprite> img);
  void SelectAvatar(int AvatarIndex);
  void backButton();

 private:
  void OnAvatarClick(int AvatarIndex);
  void GetAvailableAvatars();
  // The avatars in the order the next app start lists them (bought balls in shop order): "Avataring" holds a
  // place in that order, so that it names the same ball after a relaunch.
  std::vector<int> launch_order() const;
  void tint(int index, const qe::Color& c);
};

}  // namespace quillane
