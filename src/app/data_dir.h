#pragma once
// Where the game finds its data (the scenes/ folder with scenes/game_settings.json): the same binary runs
// from the build tree, from an install under any prefix and from the package.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

// The places the lookup may try. Empty ones are skipped.
struct DataPlaces {
  std::string option;                 // --data
  std::string env;                    // $QUILLANE_DATA
  std::filesystem::path exe;          // the running binary, links resolved
  std::filesystem::path install_dir;  // <prefix>/share/quillane of the configured install
  std::filesystem::path build_dir;    // the build tree the binary came from
  std::filesystem::path source_dir;   // the source tree it was built from
};

// The places of this program: the build's own paths and the binary this process runs.
DataPlaces program_data_places(const std::string& option);

// In order: --data, $QUILLANE_DATA, beside the binary (../share/quillane), the source tree for a binary still
// in its build tree, the install prefix, the source tree. A folder counts when it holds
// scenes/game_settings.json. A folder named by --data or $QUILLANE_DATA that does not is an error (the player
// asked for it), never silently passed over. Returns nullopt with `error` naming every place tried.
std::optional<std::filesystem::path> find_data_dir(const DataPlaces& places, std::string& error);

}  // namespace quillane
