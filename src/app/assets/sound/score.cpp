/*
 * Turns text notation into timed notes and plays them into a loop buffer. parse_score walks the
 * text once, carrying the running beat and the last written length from token to token, while
 * pitch_of and beats_of decode a token's two halves. play_score then places each note through the
 * loop, with one instrument call per pitch.
 */
#include "score.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace quillane::synth {

namespace {

// Counts semitones with C4 at 60, so A4 gives (4 + 1) * 12 + 9 = 69. An accidental may cross the
// octave: Cb4 is 59, the same as B3.
int pitch_of(std::string_view name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  assert(!name.empty() && name[0] >= 'A' && name[0] <= 'G' && "a note name starts with A to G");
  int pitch = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
    pitch += name[i] == '#' ? 1 : -1;
    ++i;
  }
  int octave = 0;
  [[maybe_unused]] const auto [end, err] =
      std::from_chars(name.data() + i, name.data() + name.size(), octave);
  assert(err == std::errc() && end == name.data() + name.size() && "a note name ends in its octave");
  return (octave + 1) * 12 + pitch;
}

double beats_of(std::string_view text) {
  // from_chars for double is missing from some standard libraries the game builds with; the lengths are
  // short.
  double whole = 0.0, part = 0.0, scale = 1.0;
  bool fraction = false;
  for (char c : text) {
    if (c == '.') {
      fraction = true;
      continue;
    }
    assert(c >= '0' && c <= '9' && "a length is a number of beats");
    if (fraction) {
      scale *= 0.1;
      part += (c - '0') * scale;
    } else {
      whole = whole * 10.0 + (c - '0');
    }
  }
  return whole + part;
}

}  // namespace

std::vector<ScoreNote> parse_score(std::string_view score) {
  std::vector<ScoreNote> notes;
  double beat = 0.0, length = 1.0;
  size_t i = 0;
  while (i < score.size()) {
    if (score[i] == ' ' || score[i] == '\n') {
      ++i;
      continue;
    }
    size_t end = score.find_first_of(" \n", i);
    if (end == std::string_view::npos) end = score.size();
    const std::string_view token = score.substr(i, end - i);
    // Must come before the bar-line branch, whose continue would otherwise read the same token
    // forever.
    i = end;
    if (token == "|") {
      assert(std::fmod(beat, 4.0) < 1e-6 && "a bar line falls inside a bar");
      continue;
    }
    const size_t colon = token.find(':');
    const std::string_view what = token.substr(0, colon);
    // Rests set the carried length too: in "r:2 C4" the C4 lasts 2 beats.
    if (colon != std::string_view::npos) length = beats_of(token.substr(colon + 1));
    if (what != "r") {
      ScoreNote note{beat, length, {}};
      // The last name leaves from at size + 1, which ends the loop; with <=, a trailing + still
      // reaches pitch_of as an empty name and asserts.
      for (size_t from = 0; from <= what.size();) {
        size_t plus = what.find('+', from);
        if (plus == std::string_view::npos) plus = what.size();
        note.pitches.push_back(pitch_of(what.substr(from, plus - from)));
        from = plus + 1;
      }
      notes.push_back(std::move(note));
    }
    beat += length;
  }
  return notes;
}

void play_score(LoopBuffer& into, const Loop& loop, Instrument& instrument, std::string_view score,
                float gain, double hold, double from_beat) {
  for (const ScoreNote& note : parse_score(score)) {
    const int at = loop.at(from_beat + note.beat);
    // hold shortens only the gate; starts come from the written beats, so the rhythm is unchanged.
    const int gate = loop.span(note.beats * hold);
    for (int pitch : note.pitches) instrument.play(into, at, pitch, gate, gain);
  }
}

}  // namespace quillane::synth
