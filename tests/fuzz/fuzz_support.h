#pragma once
// What the fuzz entries share: a scratch folder of the process's own, a check that aborts with a message, and
// a headless app start that reuses one set of generated images and sounds.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/app.h"

namespace quillane::fuzz {

// Aborts, printing what promise the input broke, so that the fuzzer keeps the input.
[[noreturn]] void broken(const std::string& what);
// A refusal must say what is wrong and where: its message starts with the file label.
void expect_named_refusal(std::string_view message, std::string_view label);

// A folder for this process alone, removed when it ends.
const std::filesystem::path& scratch();
// Writes `bytes` to `file`, creating folders.
void write_file(const std::filesystem::path& file, std::string_view bytes);

// A data folder holding a copy of the game's scenes/, into which an entry may write files of its own.
const std::filesystem::path& data_copy();

// A headless app start on a memory store, seeded, with the images and sounds made once per process. Null when
// the start refused its scenes; `error` then says why.
std::unique_ptr<App> start_app(AppOptions options, std::string& error,
                               const std::string& scene_zero_file = {});

}  // namespace quillane::fuzz
