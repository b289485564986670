#pragma once
// The track moves only while a run is in progress. That flag belongs to the run (UI_Manager::GameStarting),
// and the run sits above the track: a crash sets the track's row counters back. So the track reads the flag
// through this hook, which the run points at its own flag when its types are registered.
namespace quillane::track_hooks {

// Null until the run's types are registered: no run, and the track stands still.
inline const bool* run_flag = nullptr;

inline bool run_in_progress() {
  return run_flag && *run_flag;
}

}  // namespace quillane::track_hooks
