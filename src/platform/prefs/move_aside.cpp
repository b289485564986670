#include "platform/prefs/move_aside.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>

namespace qe {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kSuffixes = {"", "-wal", "-shm", "-journal"};
constexpr int kMaxDamagedCopies = 1000;

fs::path with_suffix(fs::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

// symlink_status, so that a dangling link also counts as a name that is taken.
bool name_taken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::error_code rename_no_replace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
#endif
  // Where the system or the filesystem cannot refuse to replace: check first, which leaves a narrow race.
  if (name_taken(to)) return std::make_error_code(std::errc::file_exists);
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec;
}

}  // namespace

bool has_companion_files(const fs::path& path) {
  for (std::string_view suffix : kSuffixes) {
    if (!suffix.empty() && name_taken(with_suffix(path, suffix))) return true;
  }
  return false;
}

std::vector<fs::path> move_aside(const fs::path& path) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    fs::path target = with_suffix(path, ".damaged-" + std::to_string(n));
    bool free = true;
    for (std::string_view suffix : kSuffixes) free = free && !name_taken(with_suffix(target, suffix));
    if (!free) continue;
    bool lost_race = false;
    std::vector<fs::path> moved;
    for (std::string_view suffix : kSuffixes) {
      fs::path from = with_suffix(path, suffix);
      if (!name_taken(from)) continue;
      fs::path to = with_suffix(target, suffix);
      std::error_code ec = rename_no_replace(from, to);
      // Another copy of the game took this name between the check and the rename: try the next one.
      lost_race = suffix.empty() && ec == std::errc::file_exists;
      if (lost_race) break;
      if (ec) throw fs::filesystem_error("cannot rename", from, to, ec);
      moved.push_back(to);
    }
    if (!lost_race) return moved;
  }
  throw fs::filesystem_error("too many damaged copies already", path,
                             std::make_error_code(std::errc::file_exists));
}

}  // namespace qe
