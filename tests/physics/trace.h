#pragma once
// Playing one scene twice, two ways the physics may work inside, and comparing the two step for step: one
// line a step holds the step's events and where each watched object is, to the bit.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace qe::testing {

// A fixture of its own for each of the two plays (one world at a time).
struct Play : PhysicsTest {
  void TestBody() override {}
};

struct Trace {
  std::vector<std::string> lines;
  void step(Play& p, const std::vector<GameObject*>& watched, const std::string& extra = "") {
    const size_t before = p.events.size();
    p.steps(1);
    std::string line;
    for (size_t i = before; i < p.events.size(); ++i) line += p.events[i] + "; ";
    for (GameObject* o : watched) {
      const Vec3 v = o->transform().position();
      char buf[96];
      std::snprintf(buf, sizeof buf, "%s %a %a %a; ", o->name().c_str(), double(v.x), double(v.y),
                    double(v.z));
      line += buf;
    }
    lines.push_back(line + extra);
  }
};

using Scene = std::function<Trace(Play&)>;

struct SceneCase {
  const char* name;
  Scene play;
};

// The first step at which the two plays differ, named by how each was played.
inline void expect_same(const Trace& a, const char* a_name, const Trace& b, const char* b_name) {
  EXPECT_EQ(b.lines.size(), a.lines.size());
  const auto differ = std::mismatch(a.lines.begin(), a.lines.end(), b.lines.begin(), b.lines.end());
  if (differ.first != a.lines.end())
    ADD_FAILURE() << "step " << differ.first - a.lines.begin() << ":\n  " << a_name << ": " << *differ.first
                  << "\n  " << b_name << ": " << (differ.second != b.lines.end() ? *differ.second : "");
}

// A stretch of walls on both sides of a road, laid in one step, as a road recycling lays them.
inline std::vector<GameObject*> stretch(PhysicsTest& p, float from_z, int pairs, float x = 3.5f) {
  std::vector<GameObject*> walls;
  for (int i = 0; i < pairs; ++i) {
    const float z = from_z + 4.0f * float(i);
    walls.push_back(p.box("R" + std::to_string(i), {x, 1, z}, {1, 2, 3.8f}));
    walls.push_back(p.box("L" + std::to_string(i), {-x, 1, z}, {1, 2, 3.8f}));
  }
  return walls;
}

}  // namespace qe::testing
