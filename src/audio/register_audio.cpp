/*
 * Registers the audio components with the given registry, each under its own class name as a
 * string.
 */
#include "audio/audio_manager.h"
#include "audio/game_setting.h"
#include "audio/ui_audio.h"
#include "game/register.h"

namespace quillane {

void register_audio_types(qe::Registry& r) {
  r.add<Audio_Manager>("Audio_Manager");
  r.add<UI_Audio>("UI_Audio");
  r.add<GameSetting>("GameSetting");
}

}  // namespace quillane
