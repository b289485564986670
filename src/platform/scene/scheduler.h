#pragma once
// Scheduled calls (a component's registered operation by name, after N seconds of scaled time) and timed
// routines (coroutines owned by a component). Both belong to their component: they never run once it is
// gone. Run once a frame, after the per-frame work: calls first, then routines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/time/routine.h"

namespace qe {

class Clock;
class Component;
class Log;

class Scheduler {
 public:
  using Resolve = std::function<Component*(SlotId)>;
  Scheduler(const Clock& clock, Log& log, Resolve resolve)
      : clock_(clock), log_(log), resolve_(std::move(resolve)) {}

  void invoke(Component& c, std::string_view op, float seconds);
  void cancel(Component& c, std::string_view op);  // "" cancels every call of the component
  void start(Component& c, Routine r);             // runs up to its first wait at once
  void stop(Component& c);
  size_t routine_count() const { return routines_.size(); }

  // Calls due by now (scheduled in an earlier frame), in order of their due time; then routines whose wait
  // is over. Calls and routines started by these wait for a later frame.
  void run_due();
  // Drops what belongs to components that are gone or destroyed.
  void forget_destroyed();
  void clear();

 private:
  struct Invoke {
    SlotId owner;
    std::string op;
    double due;
    uint64_t frame;
  };
  struct Entry {
    SlotId owner;
    Routine routine;
    uint64_t frame;  // the frame in which it last suspended
  };
  Component* live(SlotId id) const;
  void run_invokes();
  void run_routines();

  const Clock& clock_;
  Log& log_;
  Resolve resolve_;
  std::vector<Invoke> invokes_;
  std::vector<Entry> routines_;
};

}  // namespace qe
