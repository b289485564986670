#include "economy/profile.h"

#include "platform/scene/registry.h"

namespace quillane {

int Profile::Position = 0;
std::shared_ptr<qe::Texture> Profile::BallTexture;
int Profile::newSelectedIndex = 0;
int Profile::previousSelectedIndex = 0;

void Profile::describe(qe::TypeBuilder<Profile>& t) {
  t.statics(
      [] {
        return qe::Json{{"Position", Profile::Position},
                        {"newSelectedIndex", Profile::newSelectedIndex},
                        {"previousSelectedIndex", Profile::previousSelectedIndex}};
      },
      [] {
        Profile::Position = 0;
        Profile::BallTexture = nullptr;
        Profile::newSelectedIndex = 0;
        Profile::previousSelectedIndex = 0;
      });
}

}  // namespace quillane
