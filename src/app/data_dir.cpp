/*
 * Gathers the folders that may hold the scenes and picks the first that does. program_data_places
 * only collects paths, from the option, the environment, /proc and the build's macros.
 * find_data_dir chooses from that struct and the disk alone, so its result can be tried with any
 * set of places. A folder named by option or environment settles the matter either way; the others
 * are tried in turn.
 */
#include "app/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace quillane {

namespace fs = std::filesystem;

namespace {

bool holds_data(const fs::path& dir) {
  // With an error code, a folder that cannot be examined counts as holding no data instead of
  // throwing.
  std::error_code ec;
  return fs::is_regular_file(dir / "scenes" / "game_settings.json", ec);
}

// Whether `p` lies inside `dir`, both made absolute without needing to exist.
bool inside(const fs::path& p, const fs::path& dir) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(p, ec);
  if (ec) return false;
  const fs::path b = fs::weakly_canonical(dir, ec);
  if (ec || b.empty()) return false;
  auto ai = a.begin();
  // Compares whole path components, not characters: /a/build2/game is not inside /a/build, though
  // the text begins the same.
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty() && std::next(bi) == b.end()) break;  // a trailing separator
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

}  // namespace

DataPlaces program_data_places(const std::string& option) {
  DataPlaces p;
  p.option = option;
  if (const char* env = std::getenv("QUILLANE_DATA")) p.env = env;
  std::error_code ec;
  p.exe = fs::read_symlink("/proc/self/exe", ec);  // empty where there is no such file
  p.install_dir = QUILLANE_INSTALL_DATA_DIR;
  p.build_dir = QUILLANE_BUILD_DIR;
  p.source_dir = QUILLANE_DATA_DIR;
  return p;
}

std::optional<fs::path> find_data_dir(const DataPlaces& places, std::string& error) {
  const auto missing = [](const std::string& what, const std::string& dir) {
    return what + " names " + dir + ", which holds no scenes/game_settings.json";
  };
  if (!places.option.empty()) {
    if (holds_data(places.option)) return fs::path(places.option);
    error = missing("--data", places.option);
    return std::nullopt;
  }
  if (!places.env.empty()) {
    if (holds_data(places.env)) return fs::path(places.env);
    error = missing("QUILLANE_DATA", places.env);
    return std::nullopt;
  }
  std::vector<fs::path> tried;
  if (!places.exe.empty()) {
    // /usr/bin/quillane gives /usr/share/quillane; the .. is folded as text, without asking the
    // disk.
    tried.push_back((places.exe.parent_path() / ".." / "share" / "quillane").lexically_normal());
    // A binary still in its build tree reads the scenes it was built with, never an older installed copy.
    if (!places.build_dir.empty() && inside(places.exe, places.build_dir)) tried.push_back(places.source_dir);
  }
  tried.push_back(places.install_dir);
  tried.push_back(places.source_dir);
  std::string list;
  for (const fs::path& dir : tried) {
    // An empty path would make holds_data look under the working directory.
    if (dir.empty()) continue;
    if (holds_data(dir)) return dir;
    list += (list.empty() ? "" : ", ") + dir.string();
  }
  error = "cannot find the game's scenes (scenes/game_settings.json) in " + list +
          "; name the folder with --data DIR";
  return std::nullopt;
}

}  // namespace quillane
