#pragma once
// The run's two public flags. The run's screen controller names them (UI_Manager::GameStarting and
// UI_Manager::number, references to these), but the folders below the run read or clear them too: the track
// and the decorations move only during a run, the wallet's corner total hides during one, and a new profile
// clears a pending restart. Keeping the flags here lets them do so without including the run.
namespace quillane::run_flags {

// A run is in progress.
inline bool game_starting = false;
// Non-zero: entering the run scene skips the start panel and starts the run at once (set by a restart).
inline int restart_number = 0;

}  // namespace quillane::run_flags
