#include "audio/audio_manager.h"
#include "audio/game_setting.h"
#include "audio/ui_audio.h"
#include "game/register.h"

namespace quillane {

bool GameSetting::GameAudio = false;

void register_audio_types(qe::Registry& r) {
  r.add<Audio_Manager>("Audio_Manager", [](qe::TypeBuilder<Audio_Manager>& t) {
    t.op("GameSound", &Audio_Manager::GameSound);
    t.op("GameStartingSound", &Audio_Manager::GameStartingSound);
    t.statics(
        [] {
          return qe::Json{{"AudioIsPlay", Audio_Manager::AudioIsPlay},
                          {"channels", Audio_Manager::source.size()}};
        },
        [] {
          Audio_Manager::AudioIsPlay = false;
          Audio_Manager::Instance = {};
          Audio_Manager::source.clear();
        });
  });
  r.add<UI_Audio>("UI_Audio", [](qe::TypeBuilder<UI_Audio>& t) {
    t.field("audioClip", &UI_Audio::audioClip);
    t.field("hscor", &UI_Audio::hscor);
    t.field("daimond", &UI_Audio::daimond);
  });
  r.add<GameSetting>("GameSetting", [](qe::TypeBuilder<GameSetting>& t) {
    t.statics(
        [] {
          return qe::Json{{"GameAudio", GameSetting::GameAudio}};
        },
        [] { GameSetting::GameAudio = false; });
  });
}

}  // namespace quillane
