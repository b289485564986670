#pragma once
// Keeping a damaged store: it is renamed, never deleted or overwritten, so that the player's data can still
// be rescued by hand.
#include <filesystem>
#include <vector>

namespace qe {

// Renames `path` and whichever of its -wal, -shm and -journal files exist to `path`.damaged-N (-wal, ...)
// for the lowest N that names none of them yet. The companions go too: SQLite would otherwise replay an old
// -wal into the new store created under the old name. Returns the new names, `path`'s first when it existed.
// Throws std::filesystem::filesystem_error.
std::vector<std::filesystem::path> move_aside(const std::filesystem::path& path);

// Whether any of `path`'s -wal, -shm and -journal files exist.
bool has_companion_files(const std::filesystem::path& path);

}  // namespace qe
