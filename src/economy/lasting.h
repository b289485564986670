#pragma once
// The wallet, the shop and the profile each live once for the whole app run: the first one registers itself
// and survives every scene load; a later one removes its own object and takes no part.
#include "platform/scene/handle.h"
#include "platform/scene/world.h"

namespace quillane {

// True when `self` is now the registered one; false when it is a duplicate (its object is being removed).
template <class T>
bool keep_single(T& self, qe::Ref<T>& instance) {
  T* current = instance.get();
  if (current && current != &self && !current->destroyed()) {
    self.world().destroy(&self.game_object());
    return false;
  }
  instance = &self;
  self.world().dont_destroy_on_load(&self.game_object());
  return true;
}

}  // namespace quillane
