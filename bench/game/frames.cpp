// Rendered frames of a real seeded run, against their floors: the bot plays the game headless with offscreen
// rendering (Mesa's software rasteriser here, at the window's 540x960), and after each frame the frame's own
// plan is drawn three more times, each timed to glFinish in the same frame, so a drift in the machine's speed
// touches all alike:
// - the world pass: the renderer's own GL device drawing that frame's meshes again, without the UI and the
//   trails;
// - the shaded floor: raw GL drawing the same visible instances as the player sees them (the same meshes,
//   textures, filtering, per-vertex light and fog), with none of the engine's machinery;
// - the unlit floor: the same instances in one flat colour each (earlier sessions' figures are against it).
// Every frame is counted, the ones a tap of the bot runs too (a restart's first frame is one of them).
//
//   quillane_frames [game-seconds (default 120)] [seed (default 7)]
// Prints the rendered frame's median, 99th percentile and slowest, the world pass's and the floors', and the
// ratios, in time to glFinish and in CPU time of every thread; the crash frames (from the burst until the
// ball comes back) and the spawn-burst frames against the median, with the triangles drawn; and resident
// memory at every game minute.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "bench_stats.h"
#include "platform/render/frame_plan.h"
#include "platform/render/gl.h"
#include "platform/render/gl_device.h"
#include "platform/render/renderer.h"
#include "render_floor.h"
#include "run/game_stop.h"
#include "spawn_kinds.h"

using bench::percentile;

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One way of drawing the frame: time to glFinish and CPU time of every thread (the rasteriser's too).
struct Samples {
  std::vector<double> ms, cpu;
  // Touched as well as reserved, so that their pages are resident from the first minute and do not show as
  // a climb of the game's memory.
  void reserve(size_t n) {
    ms.assign(n, 0.0);
    ms.clear();
    cpu.assign(n, 0.0);
    cpu.clear();
  }
};
enum Way { kGame, kWorld, kShaded, kUnlit, kWays };

struct Series {
  Samples way[kWays];
  std::vector<int64_t> triangles;
  // What each frame drew, and when: the frame's number, and for a crash frame the frames since the burst.
  struct Drew {
    size_t frame;
    long since_burst;
    int draw_calls, instances, ui_quads;
  };
  std::vector<Drew> drew;
};

// The slowest frames of a series, with what they drew beside the median frame's.
void print_slowest(const char* what, const Series& s, double median, size_t count) {
  std::vector<size_t> order(s.way[kGame].ms.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return s.way[kGame].ms[a] > s.way[kGame].ms[b]; });
  for (size_t k = 0; k < order.size() && k < count; ++k) {
    const size_t i = order[k];
    const Series::Drew& d = s.drew[i];
    std::printf(
        "  slowest %s: frame %zu (%ld after the burst), %.2f ms (%.2fx), world pass %.2f ms, "
        "shaded floor %.2f ms; %lld triangles, %d draw calls, %d instances, %d UI quads\n",
        what, d.frame + 1, d.since_burst, s.way[kGame].ms[i], median > 0 ? s.way[kGame].ms[i] / median : 0.0,
        s.way[kWorld].ms[i], s.way[kShaded].ms[i], static_cast<long long>(s.triangles[i]), d.draw_calls,
        d.instances, d.ui_quads);
  }
}

// Draws with `draw`, timed to glFinish.
template <class F>
void timed(Samples& s, F&& draw) {
  const double c0 = bench::process_cpu_ms();
  const auto t0 = Clock::now();
  draw();
  qe::gl::Finish();
  s.ms.push_back(ms_since(t0));
  s.cpu.push_back(bench::process_cpu_ms() - c0);
}

double ratio(double a, double b) {
  return b > 0 ? a / b : 0.0;
}

void print_header(const char* unit) {
  std::printf("%-18s %6s | %-23s | %-15s | %-15s | %-7s | %-20s | %-6s\n", "", "", "rendered frame",
              "world pass", "shaded floor", "unlit", "to the shaded floor", "unlit");
  std::printf("%-18s %6s | %7s %7s %7s | %7s %7s | %7s %7s | %7s | %6s %6s %6s | %6s\n", unit, "count",
              "median", "p99", "slowest", "median", "p99", "median", "p99", "median", "frame", "p99", "world",
              "frame");
}

void print_row(const char* what, const Series& s, bool cpu) {
  auto v = [&](Way w) -> const std::vector<double>& { return cpu ? s.way[w].cpu : s.way[w].ms; };
  if (v(kGame).empty()) {
    std::printf("%-18s none\n", what);
    return;
  }
  const double gm = percentile(v(kGame), 0.5), g99 = percentile(v(kGame), 0.99);
  const double wm = percentile(v(kWorld), 0.5), fm = percentile(v(kShaded), 0.5);
  const double f99 = percentile(v(kShaded), 0.99), um = percentile(v(kUnlit), 0.5);
  std::printf(
      "%-18s %6zu | %7.2f %7.2f %7.2f | %7.2f %7.2f | %7.2f %7.2f | %7.2f | %5.2fx %5.2fx %5.2fx | %5.2fx\n",
      what, v(kGame).size(), gm, g99, percentile(v(kGame), 1.0), wm, percentile(v(kWorld), 0.99), fm, f99, um,
      ratio(gm, fm), ratio(g99, f99), ratio(wm, fm), ratio(gm, um));
}

}  // namespace

int main(int argc, char** argv) {
  const double game_seconds = argc > 1 ? std::atof(argv[1]) : 120;
  quillane::AppOptions o;
  o.headless = true;
  o.render = true;
  o.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 7;
  quillane::App app(o);
  std::string error;
  if (!app.init(error, qe::make_memory_store())) {
    std::fprintf(stderr, "frames: %s\n", error.c_str());
    return 1;
  }
  qe::Renderer* renderer = app.renderer();
  if (!renderer || !renderer->has_gl()) {
    std::fprintf(stderr, "frames: no offscreen GL context here\n");
    return 1;
  }
  qe::World& w = app.world();
  std::FILE* quiet = std::fopen("/dev/null", "w");
  quillane::Autoplay bot(app, -1, game_seconds, quiet);
  bench::RenderFloor unlit(o.width, o.height);
  bench::ShadedFloor shaded(o.width, o.height);
  // A device of its own (its own copies of the meshes and textures), so the game's keeps its state.
  qe::GlDevice world_device;
  qe::FramePlan world_only;

  Series all, crash, burst;
  std::vector<size_t> loads;  // the frames that loaded a scene after the app start's (restarts)
  qe::SlotId sweeper_before;
  std::vector<std::pair<double, bench::Resident>> memory;  // by game minute
  // The samples of every frame, kept for the percentiles, are the benchmark's own memory, not the game's:
  // reserved and touched whole now, they are counted apart below.
  const size_t frames_expected = size_t(game_seconds * 60 * 1.05) + 1024;
  for (Samples& s : all.way) s.reserve(frames_expected);
  all.triangles.assign(frames_expected, 0);
  all.triangles.clear();
  all.drew.assign(frames_expected, {});
  all.drew.clear();
  size_t last_count = w.object_count();
  long burst_at = -1;  // the frame the last burst came in
  int ui_quads_most = 0;
  // The first frame that draws the world: at an app start, the one that lifts the loading overlay.
  long world_first_shown = -1;
  double next_minute = 60;
  double c0 = 0;
  Clock::time_point t0;
  app.set_frame_observer([&](bool done) {
    if (!done) {
      sweeper_before = bench::sweeper_id();
      c0 = bench::process_cpu_ms();
      t0 = Clock::now();
      return;
    }
    qe::gl::Finish();
    const double game_ms = ms_since(t0), game_cpu = bench::process_cpu_ms() - c0;
    const qe::FramePlan& plan = renderer->plan();
    world_only.scene = plan.scene;
    world_only.instances = plan.instances;
    world_only.opaque = plan.opaque;
    world_only.transparent = plan.transparent;
    world_only.width = plan.width;
    world_only.height = plan.height;
    Series one;
    one.way[kGame].ms.push_back(game_ms);
    one.way[kGame].cpu.push_back(game_cpu);
    timed(one.way[kWorld], [&] { world_device.draw(world_only); });
    timed(one.way[kShaded], [&] { shaded.draw(plan); });
    timed(one.way[kUnlit], [&] { unlit.draw(plan); });
    const qe::RenderStats stats = renderer->stats();
    ui_quads_most = std::max(ui_quads_most, stats.ui_quads);
    if (world_first_shown < 0 && stats.instances > 0) world_first_shown = long(all.way[kGame].ms.size());
    std::vector<Series*> into = {&all};
    const quillane::Game_Stop* ball = quillane::Game_Stop::Instance.get();
    const size_t count = w.object_count();
    const size_t frame = all.way[kGame].ms.size();
    const bool crashed = ball && !ball->destroyed() && !ball->game_object().active_self();
    if (crashed && (burst_at < 0 || crash.drew.empty() || crash.drew.back().frame + 1 != frame))
      burst_at = long(frame);
    if (crashed) into.push_back(&crash);
    if (count > last_count + 100) into.push_back(&burst);
    if (!all.way[kGame].ms.empty() && bench::scene_loaded_since(sweeper_before))
      loads.push_back(all.way[kGame].ms.size());
    for (Series* s : into) {
      for (int k = 0; k < kWays; ++k) {
        s->way[k].ms.push_back(one.way[k].ms[0]);
        s->way[k].cpu.push_back(one.way[k].cpu[0]);
      }
      s->triangles.push_back(stats.triangles);
      s->drew.push_back(
          {frame, crashed ? long(frame) - burst_at : -1, stats.draw_calls, stats.instances, stats.ui_quads});
    }
    last_count = count;
    if (w.clock().time() >= next_minute) {
      memory.emplace_back(next_minute / 60, bench::resident_split());
      next_minute += 60;
    }
  });
  while (bot.before_frame()) {
    app.frame(1.0f / 60.0f);
    bot.after_frame();
  }
  app.set_frame_observer(nullptr);
  memory.emplace_back(w.clock().time() / 60, bench::resident_split());

  const std::vector<double>& game = all.way[kGame].ms;
  std::printf("%s, %dx%d, seed %llu: %.0f s of game time, %zu frames, %zu runs\n",
              qe::gl::describe_context().c_str(), o.width, o.height, static_cast<unsigned long long>(*o.seed),
              w.clock().time(), game.size(), bot.runs().size());
  print_header("ms to glFinish");
  print_row("every frame", all, false);
  std::printf("first frames, ms:");
  for (size_t i = 0; i < game.size() && i < 4; ++i) std::printf(" %.1f", game[i]);
  std::printf(" (the shaded floor's first: %.1f)\n",
              all.way[kShaded].ms.empty() ? 0.0 : all.way[kShaded].ms[0]);
  if (world_first_shown >= 0) {
    const double ms = game[size_t(world_first_shown)], median = percentile(game, 0.5);
    std::printf(
        "the world first shown (the loading overlay lifts): frame %ld, %.1f ms, %.2fx the median frame\n",
        world_first_shown + 1, ms, median > 0 ? ms / median : 0.0);
  }
  print_row("crash frames", crash, false);
  print_row("spawn-burst frames", burst, false);
  // On a shared machine a rasteriser thread that loses its core holds the whole frame up; the CPU time of
  // every thread counts the work alone.
  print_header("CPU ms, threads");
  print_row("every frame", all, true);
  print_row("crash frames", crash, true);
  print_row("spawn-burst frames", burst, true);
  const double median = percentile(game, 0.5);
  auto worst = [&](const Series& s) { return ratio(percentile(s.way[kGame].ms, 1.0), median); };
  auto above = [&](const Series& s) {
    return std::count_if(s.way[kGame].ms.begin(), s.way[kGame].ms.end(),
                         [&](double v) { return v > 2 * median; });
  };
  std::printf(
      "slowest crash frame %.2fx, slowest burst frame %.2fx the median frame (target 2x at most); frames "
      "above "
      "2x: %ld of all, %ld crash\n",
      worst(crash), worst(burst), long(above(all)), long(above(crash)));
  print_slowest("crash frame", crash, median, 4);
  print_slowest("burst frame", burst, median, 3);
  {
    const qe::RenderStats stats = renderer->stats();
    std::printf("  (the last frame drew %d draw calls, %d instances, %d UI quads)\n", stats.draw_calls,
                stats.instances, stats.ui_quads);
  }
  // A restart's own frames: the tap's, which loads the scene, and the three after it.
  const double median_cpu = percentile(all.way[kGame].cpu, 0.5);
  for (size_t at : loads) {
    std::printf("a scene load at frame %zu, against the median frame (ms | CPU):", at + 1);
    for (size_t i = at; i < at + 4 && i < game.size(); ++i)
      std::printf(" %.2fx | %.2fx;", ratio(game[i], median), ratio(all.way[kGame].cpu[i], median_cpu));
    std::printf(" (the load, then the three after)\n");
  }
  auto most = [](const std::vector<int64_t>& v) {
    int64_t m = 0;
    for (int64_t t : v) m = std::max(m, t);
    return m;
  };
  std::vector<double> tri(all.triangles.begin(), all.triangles.end());
  std::printf("triangles: median frame %.0f, crash frames at most %lld; UI quads at most %d\n",
              percentile(tri, 0.5), static_cast<long long>(most(crash.triangles)), ui_quads_most);
  // What the frame samples filled by the end (they grow by 104 bytes a frame, the crash and burst ones
  // aside).
  const double samples_mib =
      double(game.size() * (sizeof(double) * 2 * kWays + sizeof(int64_t) + sizeof(Series::Drew))) /
      (1024.0 * 1024.0);
  std::printf(
      "resident memory, rendered play (the floors' and the world pass's GL objects in it; the benchmark's "
      "own "
      "frame samples %.1f MiB by the end):",
      samples_mib);
  for (auto& [minute, r] : memory)
    std::printf(" %.1f min %.0f MiB (own %.0f, files %.0f);", minute, r.total(), r.anonymous, r.files);
  std::printf("\n");
  return 0;
}
