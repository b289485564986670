// Objects the game builds in code (the crash's burst of spheres), made ahead in quiet frames so that the
// frame that needs many only brings them into the scene. A ready one is built as it would be at once, but
// outside the scene (no root, no creation order, never woken, not counted) until it is taken.
#include <algorithm>

#include "platform/scene/world.h"

namespace qe {

void World::keep_ready(Build build, size_t count) {
  for (ReadyMade& r : ready_made_)
    if (r.build == build) {
      r.wanted = std::max(r.wanted, count);
      return;
    }
  ReadyMade& r = ready_made_.emplace_back();
  r.build = build;
  r.wanted = count;
}

GameObject* World::create_ready(Build build, std::string name) {
  for (ReadyMade& r : ready_made_) {
    if (r.build != build || r.made.empty()) continue;
    // This one's lines, unless the one taken before fetched them, and the next one's.
    const size_t last = r.made.size() - 1;
    if (r.fetched != last) fetch_lines(r.lines, r.lines_end, last);
    r.fetched = last > 0 ? last - 1 : kNone;
    if (last > 0) fetch_lines(r.lines, r.lines_end, last - 1);
    GameObject* o = r.made.back();
    r.made.pop_back();
    r.lines_end.pop_back();
    r.lines.resize(r.lines_end.empty() ? 0 : r.lines_end.back());
    r.taken = true;
    o->set_name(std::move(name));
    adopt(o);
    roots_.push_back(o);
    // Each component is woken in the order it was added, as the fresh object's were one by one.
    awake_tree(o);
    return o;
  }
  GameObject* o = create_object(std::move(name));
  build(*this, *o);
  return o;
}

size_t World::ready_made(Build build) const {
  for (const ReadyMade& r : ready_made_)
    if (r.build == build) return r.made.size();
  return 0;
}

// At the end of a frame, at most `budget` objects: the build runs on an object outside the scene, whose
// components wait for their creation step until it is taken. What was taken is made again more slowly: the
// frames after a burst are its busiest (the pieces all touching), and the next burst is a run away.
size_t World::prepare_ready_made(size_t budget) {
  constexpr size_t kAgainPerFrame = 2;
  for (ReadyMade& r : ready_made_) {
    r.fetched = kNone;  // lines fetched in a frame gone are cold again
    size_t mine = r.taken ? std::min(budget, kAgainPerFrame) : budget;
    budget -= mine;
    while (r.made.size() < r.wanted && mine > 0) {
      GameObject* o = make_object({}, nullptr, /*prototype=*/true);
      r.build(*this, *o);
      prepare_ahead(o, &r.lines);
      r.made.push_back(o);
      r.lines_end.push_back(r.lines.size());
      --mine;
    }
    if (r.made.size() >= r.wanted) r.taken = false;
    budget += mine;
  }
  return budget;
}

}  // namespace qe
