// The physics costs of a run: laying a stretch of road (hundreds of static boxes in one frame), the crash's
// burst of 125 spheres on a track of about 600 static colliders, and the sweeper trigger moving through the
// track every step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "game/layers.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace {

using namespace qe;
namespace layer = quillane::layer;
using Clock_ = std::chrono::steady_clock;

constexpr float kStep = Clock::kFixedStep;
const Vec3 kWallSizes[3] = {{1, 1, 1}, {1, 2, 1}, {1, 1.5f, 2}};

// The track: road pieces 10 long, wall blocks beside them (three sizes), as the game lays them.
struct Track {
  Registry reg;
  std::unique_ptr<World> world;
  PhysicsWorld* phys = nullptr;

  explicit Track(int statics) {
    register_physics_types(reg);
    world = std::make_unique<World>(reg);
    phys = world->add_subsystem(std::make_unique<PhysicsWorld>());
    layer::set_collision_matrix(*phys);
    const int roads = statics / 4;
    for (int i = 0; i < roads; ++i) add_box({0, 0, 10.0f * i + 5}, {6, 1, 10});
    for (int i = 0; i < statics - roads; ++i)
      add_box({i % 2 ? 3.5f : -3.5f, 1, 10.0f * roads * float(i / 2) / float((statics - roads) / 2)},
              kWallSizes[i % 3]);
  }
  ~Track() { world.reset(); }
  GameObject* add_box(Vec3 pos, Vec3 size, int layer = layer::kDefault, bool trigger = false) {
    GameObject* o = world->create_object("Box");
    o->transform().set_position(pos);
    auto* c = o->add_component<BoxCollider>();
    c->size = size;
    c->layer = layer;
    c->trigger = trigger;
    return o;
  }
  GameObject* add_ball(Vec3 pos) {
    GameObject* o = world->create_object("Ball");
    o->transform().set_position(pos);
    o->add_component<SphereCollider>()->layer = layer::kBall;
    o->add_component<Rigidbody>();
    return o;
  }
  void step() { phys->step_physics(kStep); }
  // Destruction happens at the end of a frame; a frame of no time runs no step.
  void collect() {
    world->frame(0);
    step();
  }
};

double seconds_since(Clock_::time_point t0) {
  return std::chrono::duration<double>(Clock_::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// 312 static boxes made in one frame and taken into the physics by the next step (the first fill of the
// walls). `later_steps_us`: the three steps after it, in which the broadphase files the new boxes among the
// still ones.
void BM_Create312StaticBoxes(benchmark::State& state) {
  Track t(600);
  t.step();
  std::vector<double> later;
  for (auto _ : state) {
    const auto t0 = Clock_::now();
    std::vector<GameObject*> made;
    for (int i = 0; i < 312; ++i)
      made.push_back(t.add_box({i % 2 ? 3.5f : -3.5f, 1, 2000.0f + 2 * i}, kWallSizes[i % 3]));
    t.step();
    state.SetIterationTime(seconds_since(t0));
    state.PauseTiming();
    const auto t1 = Clock_::now();
    for (int i = 0; i < 3; ++i) t.step();
    later.push_back(seconds_since(t1));
    for (GameObject* o : made) t.world->destroy(o);
    t.collect();
    state.ResumeTiming();
  }
  state.counters["later_steps_us"] = median(later) * 1e6;
}
BENCHMARK(BM_Create312StaticBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same, timing only the physics: the step that takes the 312 new colliders in.
void BM_Insert312StaticBoxes(benchmark::State& state) {
  Track t(600);
  t.step();
  for (auto _ : state) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 312; ++i)
      made.push_back(t.add_box({i % 2 ? 3.5f : -3.5f, 1, 2000.0f + 2 * i}, kWallSizes[i % 3]));
    const auto t0 = Clock_::now();
    t.step();
    state.SetIterationTime(seconds_since(t0));
    for (GameObject* o : made) t.world->destroy(o);
    t.collect();
  }
}
BENCHMARK(BM_Insert312StaticBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The crash: 125 spheres (0.4 across, mass 0.4) laid as a 5x5x5 grid on the road, found by an overlap query
// and thrown by an explosion (50, radius 4, upward 0.4), with the ball driven along the road and ~600 static
// colliders. Each iteration is one crash; the reported time is the median step over the range of steps given
// (0..120: the first second, in flight; 480..600: the fifth second, settled or asleep).
void BM_StepWithBurst(benchmark::State& state) {
  const int from = int(state.range(0)), to = int(state.range(1));
  std::vector<double> all, burst_setup;
  for (auto _ : state) {
    Track t(600);
    GameObject* ball = t.add_ball({0, 1, 300});
    t.step();
    const auto s0 = Clock_::now();
    const Vec3 centre(0, 1, 750);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        for (int z = 0; z < 5; ++z) {
          GameObject* o = t.world->create_object("Piece");
          o->transform().set_position(centre + 0.4f * Vec3(x - 2, y - 2, z - 2));
          o->transform().set_local_scale(Vec3(0.4f));
          o->add_component<SphereCollider>()->layer = layer::kBurst;
          o->add_component<Rigidbody>()->mass = 0.4f;
        }
    for (Collider* c : t.phys->overlap_sphere(centre, 4))
      if (Rigidbody* b = c->attached_rigidbody()) t.phys->add_explosion_force(*b, 50, centre, 4, 0.4f);
    burst_setup.push_back(seconds_since(s0));
    double total = 0;
    for (int i = 0; i < to; ++i) {
      Vec3 p = ball->transform().position();
      ball->transform().set_position({p.x, p.y, p.z + 110 * kStep});
      const auto t0 = Clock_::now();
      t.step();
      const double s = seconds_since(t0);
      if (i >= from) {
        all.push_back(s);
        total += s;
      }
    }
    state.SetIterationTime(median(std::vector<double>(all.end() - (to - from), all.end())));
  }
  std::vector<double> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_us"] = median(all) * 1e6;
  state.counters["p90_us"] = sorted[sorted.size() * 9 / 10] * 1e6;
  state.counters["max_us"] = sorted.back() * 1e6;
  state.counters["burst_setup_us"] = median(burst_setup) * 1e6;
}
BENCHMARK(BM_StepWithBurst)
    ->Args({0, 120})
    ->Args({480, 600})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The sweeper: a long trigger moved every step along a track of static colliders only, seeing pieces enter
// and leave it. Range 1 adds the ball, driven along beside it (the full dynamics path).
void BM_StepMovingSweeper(benchmark::State& state) {
  Track t(600);
  GameObject* sweeper = t.add_box({0, 1, 30}, {10, 6, 60}, layer::kSweeper, true);
  GameObject* ball = state.range(0) ? t.add_ball({0, 1, 70}) : nullptr;
  t.step();
  const float end = 1400;
  for (auto _ : state) {
    Vec3 p = sweeper->transform().position();
    p.z = p.z > end ? 30 : p.z + 110 * kStep;
    sweeper->transform().set_position(p);
    if (ball) ball->transform().set_position({0, ball->transform().position().y, p.z + 40});
    t.step();
  }
  state.counters["colliders"] = double(t.phys->collider_count());
  state.counters["touching"] = double(t.phys->touching_pairs());
}
BENCHMARK(BM_StepMovingSweeper)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
