/*
 * Gives the fuzz entries their way to fail, their place on disk and their app start. The scratch
 * folder, the copied scenes and the generated assets are static locals, made on first use and kept
 * for the life of the process. data_copy() builds inside scratch(), and start_app() points the app
 * there unless the caller chose a folder. A failure ends in abort, which runs no static
 * destructors, so the scratch folder then stays on disk.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/prefs/pref_store.h"

namespace quillane::fuzz {

void broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

void expect_named_refusal(std::string_view message, std::string_view label) {
  // A message that is the label and nothing more is refused too, because it does not say what is
  // wrong.
  if (message.size() <= label.size() || message.substr(0, label.size()) != label)
    broken("a refusal must name the file first, got \"" + std::string(message) + "\"");
}

namespace {
struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillane-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so pattern holds the real
    // path afterwards.
    if (!mkdtemp(pattern.data())) broken("cannot make a scratch folder under " + pattern);
    dir = pattern;
  }
  ~Scratch() {
    // With an error code, remove_all reports a file system failure there instead of throwing out
    // of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};
}  // namespace

const std::filesystem::path& scratch() {
  static Scratch s;
  return s.dir;
}

void write_file(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) broken("cannot write " + file.string());
}

const std::filesystem::path& data_copy() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d = scratch() / "data";
    std::filesystem::create_directories(d);
    // The entries write scene files of their own, and the copy keeps those out of the source tree.
    std::filesystem::copy(std::filesystem::path(QUILLANE_SOURCE_DIR) / "scenes", d / "scenes",
                          std::filesystem::copy_options::recursive);
    return d;
  }();
  return dir;
}

std::unique_ptr<App> start_app(AppOptions options, std::string& error, const std::string& scene_zero_file) {
  // The first call waits for the generation to finish; later calls find the result ready.
  static const GeneratedAssets made = generate_assets_async().get();
  options.headless = true;
  // A fixed seed in place of none helps an input play out the same way when it is run again.
  if (!options.seed) options.seed = 1;
  if (options.data_dir.empty()) options.data_dir = data_copy().string();
  auto app = std::make_unique<App>(options);
  app->set_generated_assets([] { return made; });
  // The replacement for scene 0 has to be set before init, whose failure is what the caller sees
  // as a refusal.
  if (!scene_zero_file.empty()) app->set_scene_file(0, scene_zero_file);
  if (!app->init(error, qe::make_memory_store())) return nullptr;
  return app;
}

}  // namespace quillane::fuzz
