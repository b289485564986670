/*
 * Keeps delayed calls and suspended coroutines in two lists, each entry tied to its owner by slot
 * id and stamped with a frame number. run_due() passes over entries stamped with the current
 * frame, so new work cannot run twice in one frame. Owners are looked up again at each use instead
 * of being held by pointer.
 */
#include "platform/scene/scheduler.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/registry.h"
#include "platform/time/clock.h"

namespace qe {

namespace {
// Timed waits end in the first frame whose game time has reached the wake time.
constexpr double kTimeEps = Clock::kTimeEpsilon;
}  // namespace

// A destroyed component can still resolve until its slot is released, so the flag is tested as
// well.
Component* Scheduler::live(SlotId id) const {
  Component* c = resolve_(id);
  return c && !c->destroyed() ? c : nullptr;
}

void Scheduler::invoke(Component& c, std::string_view op, float seconds) {
  // The name is checked when the call is scheduled, so an unknown one is logged at once and never
  // queued.
  if (c.type().ops.find(op) == c.type().ops.end()) {
    log_.write("no operation named " + std::string(op) + " on " + c.type().name);
    return;
  }
  invokes_.push_back(
      {detail::component_slot(&c), std::string(op), clock_.time() + seconds, clock_.frame_count()});
}

void Scheduler::cancel(Component& c, std::string_view op) {
  const SlotId id = detail::component_slot(&c);
  std::erase_if(invokes_, [&](const Invoke& e) { return e.owner == id && (op.empty() || e.op == op); });
}

void Scheduler::start(Component& c, Routine r) {
  if (!r.valid()) return;
  // The entry stays local during the first resume, so the routine may start others and grow
  // routines_ meanwhile. One that finishes straight away is never listed.
  Entry e{detail::component_slot(&c), std::move(r), clock_.frame_count()};
  e.routine.handle().resume();
  if (!e.routine.done()) routines_.push_back(std::move(e));
}

void Scheduler::stop(Component& c) {
  const SlotId id = detail::component_slot(&c);
  std::erase_if(routines_, [&](const Entry& e) { return e.owner == id; });
}

void Scheduler::run_due() {
  run_invokes();
  run_routines();
}

void Scheduler::run_invokes() {
  const double now = clock_.time();
  const uint64_t frame = clock_.frame_count();
  // Due calls are moved out first, so the operations can schedule or cancel without disturbing
  // this walk.
  std::vector<Invoke> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (it->frame < frame && now + kTimeEps >= it->due) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  // Stable, so calls with equal due times run in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](const Invoke& a, const Invoke& b) { return a.due < b.due; });
  for (auto& d : due) {
    // Looked up just before the call, as an earlier operation in this batch may have destroyed the
    // owner.
    Component* c = live(d.owner);
    if (!c) continue;
    auto op = c->type().ops.find(d.op);
    if (op != c->type().ops.end()) op->second(*c);
  }
}

void Scheduler::run_routines() {
  const double now = clock_.time();
  const uint64_t frame = clock_.frame_count();
  // Routines appended during the pass lie beyond n and are left for a later frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    Entry& e = routines_[i];
    if (e.routine.done() || e.frame >= frame || !live(e.owner)) continue;
    auto& w = e.routine.handle().promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame:
        ready = true;
        break;
      case RoutineWait::Kind::Seconds:
        // A wait of 1.5 seconds begun at time 4.0 ends once the time reaches 5.5, within the
        // tolerance.
        ready = now + kTimeEps >= w.wake_time;
        break;
      case RoutineWait::Kind::Until:
        ready = w.until();
        break;
    }
    if (!ready) continue;
    // The routine may start others (the list may grow): resume through the index, not the reference.
    routines_[i].routine.handle().promise().wait = {};
    // The old wait is cleared before resuming because the routine stores its next one while it
    // runs.
    routines_[i].routine.handle().resume();
    routines_[i].frame = frame;
  }
  // Finished routines go only after the loop, so the indexes stay steady during it.
  std::erase_if(routines_, [](const Entry& e) { return e.routine.done(); });
}

void Scheduler::forget_destroyed() {
  // The world calls this before it releases the slots, so the destroyed flag is what drops these
  // entries.
  std::erase_if(routines_, [this](const Entry& e) { return !live(e.owner); });
  std::erase_if(invokes_, [this](const Invoke& e) { return !live(e.owner); });
}

void Scheduler::clear() {
  routines_.clear();
  invokes_.clear();
}

}  // namespace qe
