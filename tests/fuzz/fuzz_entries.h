#pragma once
// The entry points through which the fuzzers (tests/fuzz/fuzz_main.cpp, built with clang and libFuzzer) and
// the replay test (built with the normal suite) feed bytes to every reader of outside input. Each entry
// returns for input that is used or refused with a clear message; it aborts, naming what is wrong, when the
// game's answer breaks a promise (a refusal with no message, a damaged store that lost bytes). A crash, a
// sanitizer report or an exception of another kind is a fault.
#include <string_view>
#include <vector>

namespace quillane::fuzz {

using Entry = void (*)(std::string_view bytes);

struct Target {
  const char* name;  // also the folder of its inputs under tests/fuzz/seeds/ and tests/fuzz/corpus/
  Entry run;
};

// JSON as the scene and template reader reads it: parsed, shaped into objects, or refused.
void read_scene_json(std::string_view bytes);
// A scene file, optionally followed by a line "%%" and a template file it may include, loaded into the
// headless game and played for a few frames.
void load_scene(std::string_view bytes);
// The game's settings file.
void read_settings(std::string_view bytes);
// A scenario script, run by the headless game.
void run_scenario(std::string_view bytes);
// An image file.
void decode_png(std::string_view bytes);
// A preference store file made of these bytes, opened, read, written and opened again.
void open_prefs(std::string_view bytes);

const std::vector<Target>& targets();

}  // namespace quillane::fuzz
