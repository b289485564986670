#include "platform/scene/component_lists.h"

#include <algorithm>

#include "platform/scene/registry.h"

namespace qe {

void ComponentLists::grow(uint32_t type) {
  lists_.resize(type + 1);
  types_.resize(type + 1);
}

const std::vector<ComponentWatcher*>& ComponentLists::find_watchers(const Component& c) const {
  TypeEntry& e = types_[c.type_index()];
  e.watchers.clear();
  for (const Watch& w : watched_)
    if (w.matches(&c)) e.watchers.push_back(w.watcher);
  e.watchers_known = true;
  return e.watchers;
}

void ComponentLists::forget_watchers() {
  for (TypeEntry& e : types_) e.watchers_known = false;
}

void ComponentLists::sweep() {
  if (!any_dirty_) return;
  for (size_t i = 0; i < lists_.size(); ++i) {
    TypeEntry& e = types_[i];
    if (!e.dirty) continue;
    std::erase_if(lists_[i], [](Component* c) { return c->destroyed(); });
    e.dirty = false;
    // The type test stays valid: the first component's type is what matters, not the component, but its
    // memory goes. Keep a live one, or forget the test until the type has a component again.
    if (e.first && e.first->destroyed()) e.first = lists_[i].empty() ? nullptr : lists_[i].front();
  }
  any_dirty_ = false;
}

void ComponentLists::tell_watchers(bool begin) {
  for (size_t i = 0; i < watched_.size(); ++i) {
    ComponentWatcher* w = watched_[i].watcher;
    bool told = false;
    for (size_t j = 0; j < i && !told; ++j) told = watched_[j].watcher == w;
    if (told) continue;
    if (begin)
      w->destructions_begin();
    else
      w->destructions_end();
  }
}

void ComponentLists::unwatch(ComponentWatcher* w) {
  std::erase_if(watched_, [w](const Watch& x) { return x.watcher == w; });
  forget_watchers();
}

}  // namespace qe
