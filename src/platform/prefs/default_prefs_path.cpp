#include <cstdlib>

#include "platform/prefs/pref_store.h"

namespace qe {

std::filesystem::path default_prefs_path() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules: they would move with the working folder.
  if (data_home != nullptr && std::filesystem::path(data_home).is_absolute()) {
    return std::filesystem::path(data_home) / "quillane" / "prefs.sqlite";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "quillane" / "prefs.sqlite";
  }
  return "quillane-prefs.sqlite";
}

}  // namespace qe
