// The frame loop: the order of one frame is in world.h.
#include <algorithm>

#include "platform/scene/world.h"

namespace qe {

void World::post_to_main_thread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(main_queue_mutex_);
  main_queue_.push_back(std::move(fn));
}

void World::hold(const std::string& reason, bool on) {
  const bool was = !holds_.empty();
  auto it = std::find(holds_.begin(), holds_.end(), reason);
  if (on && it == holds_.end()) holds_.push_back(reason);
  if (!on && it != holds_.end()) holds_.erase(it);
  clock_.set_holds(int(holds_.size()));
  const bool now = !holds_.empty();
  if (was != now)
    for (auto& s : subsystems_) s->on_hold(now);
}

bool World::held(std::string_view reason) const {
  return std::find(holds_.begin(), holds_.end(), reason) != holds_.end();
}

// Components whose object is hidden wait; components created during these steps start next frame. The frame
// after a stretch of walls looks at nearly a thousand components made long ago: each, and then its object,
// is fetched a few ahead of its turn. Components of one object follow each other: whether the object shows
// is looked up once for them, and again only after a first-frame step ran (it may have hidden or shown it).
void World::run_first_frames() {
  std::vector<Component*>& waiting = still_waiting_;
  waiting.clear();
  const size_t n = pending_start_.size();
  constexpr size_t kAhead = 8;
  const GameObject* known = nullptr;
  bool shows = false;
  for (size_t i = 0; i < n; ++i) {
    if (i + 2 * kAhead < n) __builtin_prefetch(pending_start_[i + 2 * kAhead]);
    if (i + kAhead < n) __builtin_prefetch(&pending_start_[i + kAhead]->object_->active_);
    Component* c = pending_start_[i];
    if (c->destroyed_) continue;
    if (c->object_ != known) {
      known = c->object_;
      shows = known->active_in_hierarchy();
    }
    if (shows && c->enabled_) {
      c->started_ = true;
      if (c->type_->phases & kPhaseStart) {
        c->start();
        known = nullptr;
      }
    } else {
      waiting.push_back(c);
    }
  }
  for (size_t i = n; i < pending_start_.size(); ++i) waiting.push_back(pending_start_[i]);
  pending_start_.swap(waiting);
}

void World::frame(float dt) {
  brought_last_frame_ = next_order_ != frame_first_order_;
  frame_first_order_ = next_order_;
  clock_.begin_frame(dt);
  // 1. platform events
  input_.begin_frame();
  for (auto& s : subsystems_) s->after_input();
  input_.publish_game_touches();
  for (bool focused : input_.take_focus_events())
    for (size_t i = 0, n = focus_.size(); i < n; ++i) {
      Component* c = focus_[i];
      if (!c->destroyed_ && c->active_and_enabled()) c->on_application_focus(focused);
    }
  // 2. events from other threads
  std::vector<std::function<void()>> queued;
  {
    std::lock_guard<std::mutex> lock(main_queue_mutex_);
    queued.swap(main_queue_);
  }
  for (auto& fn : queued) fn();
  // 3 and 4. scene load switch and the new scene's creation steps
  if (pending_index_ >= 0) {
    if (pending_delay_ > 0)
      --pending_delay_;
    else
      try {
        busy_after_load_ = 2;
        switch_scene(std::exchange(pending_index_, -1));
      } catch (const SceneError& e) {
        // Checked before anything of the old scene went: it stays, and the program is told to stop.
        data_error_ = e.what();
        log_.write(std::string("a scene file is broken: ") + e.what());
      }
  }
  // 5. first-frame steps
  run_first_frames();
  auto run = [](std::vector<Component*>& list, auto&& call) {
    for (size_t i = 0, n = list.size(); i < n; ++i) {
      Component* c = list[i];
      if (!c->destroyed_ && c->started_ && c->active_and_enabled()) call(c);
    }
  };
  // 6. fixed steps
  const int steps = clock_.take_fixed_steps();
  for (int s = 0; s < steps; ++s) {
    clock_.set_in_fixed(true);
    run(fixed_, [](Component* c) { c->fixed_update(); });
    for (auto& sub : subsystems_) sub->step_physics(Clock::kFixedStep);
    clock_.set_in_fixed(false);
    if (clock_.effective_time_scale() <= 0) break;  // time was stopped inside this step
  }
  // 7. per-frame work
  run(update_, [](Component* c) { c->update(); });
  // 8. scheduled calls and routines
  scheduler_.run_due();
  // 9. after-frame work
  run(late_, [](Component* c) { c->late_update(); });
  // 10. deferred destruction
  const size_t to_free_before = to_free_.size();
  collect_destroyed();
  const bool took_many = to_free_.size() > to_free_before + kFreedPerFrame;
  // The frame that loaded a scene and the one after it (which takes the first fill's colliders in and starts
  // its walls) free nothing of what went before and make nothing ahead. Otherwise copies are made ahead only
  // in frames that brought nothing into the scene, and the scene's own copy only in frames that made no
  // template copies: no frame pays for two of these.
  if (busy_after_load_ > 0) {
    --busy_after_load_;
    note_taken();
  } else {
    if (!took_many) free_destroyed();
    const size_t objects_before = objects_.size();
    if (quiet_frame()) {
      prepare_ready();
      if (objects_.size() == objects_before) prepare_ready_scene();
    } else {
      note_taken();
    }
  }
  for (auto& s : subsystems_) s->after_frame();
  // 11. render
  for (auto& s : subsystems_) s->render();
}

void World::run_frames(int n, float dt) {
  for (int i = 0; i < n; ++i) frame(dt);
}

void World::run_seconds(float seconds, float dt) {
  constexpr double kTimeEps = Clock::kTimeEpsilon;
  const double end = clock_.time() + seconds;
  int guard = 0;
  while (clock_.time() + kTimeEps < end && guard++ < 10'000'000) {
    frame(dt);
    if (clock_.effective_time_scale() <= 0) break;
  }
}

}  // namespace qe
