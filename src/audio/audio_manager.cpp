#include "audio/audio_manager.h"

#include "platform/scene/registry.h"

#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"

namespace quillane {

qe::Ref<Audio_Manager> Audio_Manager::Instance;
std::vector<qe::Ref<qe::AudioSource>> Audio_Manager::source;
bool Audio_Manager::AudioIsPlay = false;

// The channels are gathered at creation as well as before the first frame, so that a run started from another
// component's first-frame step (the entry after a restart) already finds them.
void Audio_Manager::awake() {
  Instance = this;
  gather();
}

void Audio_Manager::start() {
  gather();
}

void Audio_Manager::gather() {
  source.clear();
  for (auto& c : game_object().components())
    if (auto* s = dynamic_cast<qe::AudioSource*>(c.get())) source.emplace_back(s);
}

qe::AudioSource* Audio_Manager::channel(size_t i) {
  qe::AudioSource* s = i < source.size() ? source[i].get() : nullptr;
  if (!s) qe::log("audio channel " + std::to_string(i) + " is missing");
  return s;
}

void Audio_Manager::GameSound() {
  if (!AudioIsPlay || qe::prefs().get_int("Sound", 0) != 0) return;
  if (auto* s = channel(0)) s->play();
  invoke("GameStartingSound", 31);
  qe::log("hey");
}

void Audio_Manager::GameStartingSound() {
  if (!AudioIsPlay) return;
  if (auto* s = channel(1)) s->play();
}

void Audio_Manager::describe(qe::TypeBuilder<Audio_Manager>& t) {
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
}

}  // namespace quillane
