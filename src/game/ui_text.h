#pragma once
// Small helpers the game's components share for labels and singletons.
#include <string>

#include "platform/scene/handle.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace quillane {

// A label shows `s` (set_text on a missing label does nothing and says so in the log).
inline void set_text(const qe::Ref<qe::Text>& label, const std::string& s) {
  if (qe::Text* t = label.get())
    t->text = s;
  else
    qe::log("a label is missing");
}

// The registered singleton still lives (not destroyed, not being destroyed).
template <class T>
bool live(const qe::Ref<T>& r) {
  T* c = r.get();
  return c && !c->destroyed();
}

}  // namespace quillane
