/*
 * Starts the screen's music and fills its two labels from stored preferences, once, when the
 * component starts.
 */
#include "audio/ui_audio.h"

#include "platform/scene/registry.h"

#include "game/ui_text.h"
#include "platform/prefs/pref_store.h"

namespace quillane {

qe::Ref<qe::AudioSource> UI_Audio::source;

void UI_Audio::start() {
  source = get_component<qe::AudioSource>();
  // Without an audio source the music is skipped but the labels are still filled. The clip is
  // assigned before play() so that this one is heard.
  if (qe::AudioSource* s = source.get()) {
    s->clip = audioClip;
    s->play();
  }
  set_text(hscor, std::to_string(qe::prefs().get_int("hscore", 0)));
  set_text(daimond, std::to_string(qe::prefs().get_int("Daimond", 0)));
}

void UI_Audio::describe(qe::TypeBuilder<UI_Audio>& t) {
  t.field("audioClip", &UI_Audio::audioClip);
  t.field("hscor", &UI_Audio::hscor);
  t.field("daimond", &UI_Audio::daimond);
}

}  // namespace quillane
