#include "audio/game_setting.h"

#include "platform/scene/registry.h"

namespace quillane {

bool GameSetting::GameAudio = false;

void GameSetting::describe(qe::TypeBuilder<GameSetting>& t) {
  t.statics(
      [] {
        return qe::Json{{"GameAudio", GameSetting::GameAudio}};
      },
      [] { GameSetting::GameAudio = false; });
}

}  // namespace quillane
