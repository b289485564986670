#pragma once
// Music written as text, one line per part, so a tune reads like a tune:
//   "E5:1.5 D5:.5 C5 G4 | r:2 C4+E4+G4:2"
// A token is a pitch (note name and octave, # or b allowed; "+" joins a chord) or r for a rest, then :beats.
// A token without :beats lasts as long as the one before. Bar lines are for the reader and are checked: a bar
// line must fall on a whole bar.

#include <string_view>
#include <vector>

#include "loop.h"

namespace quillane::synth {

struct ScoreNote {
  double beat;   // from the start of the line
  double beats;  // written length
  std::vector<int> pitches;
};

// The score is the program's own text, so a mistake in it is a programming error and asserts.
std::vector<ScoreNote> parse_score(std::string_view score);

// Plays every note of a score, each held for `hold` of its written length (a little less than all of it
// leaves air between notes), starting `from_beat` into the loop.
void play_score(LoopBuffer& into, const Loop& loop, Instrument& instrument, std::string_view score,
                float gain, double hold = 0.9, double from_beat = 0.0);

}  // namespace quillane::synth
