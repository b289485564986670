#pragma once
// The objects that live for the whole app run (the wallet, the shop, the profile) come from a file of their
// own, loaded once before the first scene: no scene holds them, so reloading a scene (a restart reloads the
// home scene) never makes a second one.
#include "platform/scene/world.h"

namespace quillane {

inline constexpr const char* kLastingFile = "scenes/lasting.json";
// The entries their lists are built from.
inline constexpr const char* kLastingEntriesFile = "scenes/lasting_entries.json";

// Loads the file's templates (and, with spawn, makes one copy of each, in file order). Throws SceneError.
void load_lasting_objects(qe::World& w, bool spawn);

}  // namespace quillane
