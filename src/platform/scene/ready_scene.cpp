// Making the scene now showing again ahead of its reload, and bringing it in at the load. What the game sees
// is what a fresh load gives: the same objects in the same creation order, the same fields, the same creation
// and first-frame steps in the same order. Paths to objects outside the scene are read with the objects that
// survive loads only, as the load itself reads them, and each is read again at the load: should one find
// something else by then, the copy is thrown away and the scene built afresh.
#include "platform/scene/ready_scene.h"

namespace qe {

namespace {
// An object and each of its components count one: about a twentieth of a frame's work at the median.
constexpr size_t kReadySceneBudget = 32;
}  // namespace

void World::set_scenes_made_ahead(bool on) {
  scenes_made_ahead_ = on;
  if (!on) drop_ready_scene();
}

bool World::scene_ready(int index) const {
  return ready_scene_ && ready_scene_->index == index && ready_scene_->done;
}

void World::prepare_ready_scene() {
  if (!scenes_made_ahead_ || active_index_ < 0 || pending_index_ >= 0 ||
      ready_scene_refused_ == active_index_)
    return;
  if (ready_scene_ && ready_scene_->index != active_index_) {
    drop_ready_scene();
    return;
  }
  if (ready_scene_ && ready_scene_->done) return;
  try {
    if (!ready_scene_) {
      const SceneEntry* entry = scenes_.entry(active_index_);
      if (!entry) return;
      auto r = std::make_unique<ReadyScene>();
      r->index = active_index_;
      r->desc = &scenes_.scene(entry->file);
      r->loader = std::make_unique<SceneLoader>(*this, /*relative=*/false, r->desc->file);
      r->loader->set_survivors_only(true);
      r->loader->begin(r->desc->objects, /*prototype=*/true);
      ready_scene_ = std::move(r);
    }
    size_t budget = kReadySceneBudget;
    ReadyScene& r = *ready_scene_;
    if (!r.built) r.built = r.loader->build_some(budget);
    if (r.built && budget > 0) r.done = r.loader->apply_some(budget);
  } catch (const SceneError&) {
    // The load itself will say what is wrong; the scene is not made ahead again while it shows.
    ready_scene_refused_ = active_index_;
    drop_ready_scene();
  }
}

bool World::take_ready_scene(int index, const SceneDesc& desc, std::vector<GameObject*>& made) {
  if (!ready_scene_ || ready_scene_->index != index || ready_scene_->desc != &desc) return false;
  ReadyScene& r = *ready_scene_;
  try {
    size_t all = SIZE_MAX;
    if (!r.built) r.built = r.loader->build_some(all);
    all = SIZE_MAX;
    r.done = r.loader->apply_some(all);
    if (!r.loader->outside_unchanged()) {
      drop_ready_scene();
      return false;
    }
  } catch (const SceneError&) {
    drop_ready_scene();
    return false;
  }
  made = r.loader->roots_built();
  ready_scene_.reset();
  return true;
}

void World::drop_ready_scene() {
  if (!ready_scene_) return;
  for (GameObject* o : ready_scene_->loader->roots_built()) destroy(o);
  ready_scene_.reset();
}

}  // namespace qe
