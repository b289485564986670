#pragma once
// The scene now showing, made again ahead of its next load (a restart loads the scene it leaves): its objects
// are built from their descriptions and given their fields a few at a time at the end of quiet frames,
// outside the scene (no root, no creation order, never woken, not counted), so that the load only brings
// them in.
#include <memory>

#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace qe {

struct World::ReadyScene {
  int index = -1;
  const SceneDesc* desc = nullptr;
  std::unique_ptr<SceneLoader> loader;
  bool built = false;  // every object made; then the fields
  bool done = false;
};

}  // namespace qe
