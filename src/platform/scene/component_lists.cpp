#include "platform/scene/component_lists.h"

#include <algorithm>

#include "platform/scene/registry.h"

namespace qe {

void ComponentLists::add(Component* c) {
  const uint32_t t = c->type().index;
  if (lists_.size() <= t) {
    lists_.resize(t + 1);
    first_.resize(t + 1, nullptr);
    dirty_.resize(t + 1, false);
  }
  if (!first_[t]) {
    first_[t] = c;
    ++seen_types_;
  }
  lists_[t].push_back(c);
  for (ComponentWatcher* w : watchers_of(*c)) w->component_awake(*c);
}

const std::vector<ComponentWatcher*>& ComponentLists::watchers_of(const Component& c) const {
  const uint32_t t = c.type().index;
  if (types_watchers_.size() <= t) {
    types_watchers_.resize(t + 1);
    types_watchers_known_.resize(t + 1, false);
  }
  if (!types_watchers_known_[t]) {
    types_watchers_[t].clear();
    for (const Watch& w : watched_)
      if (w.matches(&c)) types_watchers_[t].push_back(w.watcher);
    types_watchers_known_[t] = true;
  }
  return types_watchers_[t];
}

void ComponentLists::notify_destroyed(Component& c) const {
  for (ComponentWatcher* w : watchers_of(c)) w->component_destroyed(c);
}

void ComponentLists::mark_dirty(const TypeInfo& t) {
  if (t.index < dirty_.size()) {
    dirty_[t.index] = true;
    any_dirty_ = true;
  }
}

void ComponentLists::sweep() {
  if (!any_dirty_) return;
  for (size_t i = 0; i < lists_.size(); ++i) {
    if (!dirty_[i]) continue;
    std::erase_if(lists_[i], [](Component* c) { return c->destroyed(); });
    dirty_[i] = false;
    // The type test stays valid: the first component's type is what matters, not the component, but its
    // memory goes. Keep a live one, or forget the test until the type has a component again.
    if (first_[i] && first_[i]->destroyed()) first_[i] = lists_[i].empty() ? nullptr : lists_[i].front();
  }
  any_dirty_ = false;
}

void ComponentLists::unwatch(ComponentWatcher* w) {
  std::erase_if(watched_, [w](const Watch& x) { return x.watcher == w; });
  types_watchers_.clear();
  types_watchers_known_.clear();
}

}  // namespace qe
