#pragma once
// The game's sounds and music. None ship as files: each clip is synthesised from code when asked for, to the
// same samples every time (no clock, no random seed from outside), so the package carries no audio.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

struct PcmClip {
  std::string name;
  int sample_rate = 22050;       // mono
  std::vector<int16_t> samples;  // a loop point is the whole clip: music loops seamlessly end to start
  bool loops = false;
};

// Every clip the game uses, menu music first, then the two run musics, then the one-shot effects.
// run_music_2 is a layer for run_music_1: the same key, chords and tempo, and the same length, 31 s exactly,
// so started 31 s into a run over run_music_1 it comes in on its first bar and stays in step. Played
// together at equal volume the two stay below full scale.
std::vector<std::string> sound_clip_names();

// Makes one clip. Each call synthesises afresh (the caller keeps the result), and calls may run on different
// threads at once: the run musics can be made on a worker while the menu already plays. On a development
// machine the menu music and the effects take about 13 ms the first time in a process, all clips about 28 ms
// (18 ms once warm); bench/sound_assets_bench.cpp measures it. An unknown name gives an empty clip and a
// message on stderr, never a crash.
PcmClip make_sound_clip(std::string_view name);

// Writes a 16-bit mono PCM WAV file. False (with the reason on stderr) when the file cannot be written.
bool write_wav(const PcmClip& clip, const std::filesystem::path& file);

}  // namespace quillane
