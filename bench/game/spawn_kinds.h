#pragma once
// What a frame spawned, for the benchmarks' burst rows: the kinds of spawn the track and the crash make,
// told apart by the templates of the new objects (the crash's pieces are made in code, from no template).
#include <cstdint>
#include <string>

#include "platform/scene/world.h"
#include "track/destroy_object.h"

namespace bench {

enum class SpawnKind { None, FirstFill, RoadRecycling, Crash, RowStep, Pattern, Other };

inline const char* spawn_kind_name(SpawnKind k) {
  switch (k) {
    case SpawnKind::None:
      return "no spawn";
    case SpawnKind::FirstFill:
      return "first fill";
    case SpawnKind::RoadRecycling:
      return "road recycling";
    case SpawnKind::Crash:
      return "crash burst";
    case SpawnKind::RowStep:
      return "row step";
    case SpawnKind::Pattern:
      return "pattern";
    case SpawnKind::Other:
      return "other";
  }
  return "?";
}

// Whether a scene was loaded since `before` (the track's sweeper's id before the frame): every load of the
// run's scene makes a new sweeper.
inline qe::SlotId sweeper_id() {
  return quillane::Destroy_Object::instance.id();
}
inline bool scene_loaded_since(const qe::SlotId& before) {
  return !(sweeper_id() == before);
}

// Objects made in a frame, by what they came from.
struct FrameSpawns {
  int objects = 0;  // every object made (children too)
  int walls = 0, roads = 0, rows = 0, patterns = 0, pieces = 0;
  bool scene_loaded = false;

  SpawnKind kind() const {
    if (walls >= 300) return SpawnKind::FirstFill;  // 156 wall pairs; a recycling lays 78
    if (roads > 0) return SpawnKind::RoadRecycling;
    if (pieces >= 100) return SpawnKind::Crash;
    if (rows > 0) return SpawnKind::RowStep;
    if (patterns > 0) return SpawnKind::Pattern;
    return objects > 0 ? SpawnKind::Other : SpawnKind::None;
  }
  std::string describe() const {
    std::string s = spawn_kind_name(kind());
    if (scene_loaded) s += " (with the scene's load)";
    return s + ", " + std::to_string(objects) + " objects";
  }
};

// The objects made since `mark` (World::objects_created() before the frame): only the scene's roots are
// looked at, since every spawn makes a root.
inline FrameSpawns frame_spawns(const qe::World& w, uint64_t mark, bool scene_loaded) {
  FrameSpawns f;
  f.objects = int(w.objects_created() - mark);
  f.scene_loaded = scene_loaded;
  if (f.objects == 0) return f;
  for (const qe::GameObject* r : w.roots()) {
    if (r->creation_order() <= mark) continue;
    const std::string& t = r->template_name();
    if (t.rfind("Wall", 0) == 0)
      ++f.walls;
    else if (t == "Road")
      ++f.roads;
    else if (t.rfind("Row_", 0) == 0 || t.rfind("Open_", 0) == 0)
      ++f.rows;
    else if (t.rfind("Pattern_", 0) == 0)
      ++f.patterns;
    else if (t.empty() && r->name() == "Piece")
      ++f.pieces;
  }
  return f;
}

}  // namespace bench
