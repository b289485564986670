// Rendered frames of a real seeded run, against their floor: the bot plays the game headless with offscreen
// rendering (Mesa's software rasteriser here, at the window's 540x960), and after each frame the raw-GL floor
// draws the very instances that frame drew. Both are timed to glFinish in the same frame, so a drift in the
// machine's speed touches both alike.
//
//   quillane_frames [game-seconds (default 120)] [seed (default 7)]
// Prints the rendered frame's median, 99th percentile and slowest beside the floor's and their ratios, in
// time to glFinish and in CPU time of every thread; the crash frames (from the burst until the ball comes
// back) and the spawn-burst frames against the median, with the triangles drawn; and resident memory at every
// game minute.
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
#include "platform/render/renderer.h"
#include "render_floor.h"
#include "run/game_stop.h"

using bench::percentile;

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Series {
  std::vector<double> game, floor;
  std::vector<double> game_cpu, floor_cpu;  // CPU time of every thread (the rasteriser's too)
  std::vector<int64_t> triangles;
};

void print_row(const char* what, const std::vector<double>& game, const std::vector<double>& floor) {
  if (game.empty()) {
    std::printf("%-22s none\n", what);
    return;
  }
  const double gm = percentile(game, 0.5), fm = percentile(floor, 0.5);
  const double g99 = percentile(game, 0.99), f99 = percentile(floor, 0.99);
  std::printf("%-22s %6zu | %7.2f %7.2f %7.2f | %7.2f %7.2f | %5.2fx %5.2fx\n", what, game.size(), gm, g99,
              percentile(game, 1.0), fm, f99, fm > 0 ? gm / fm : 0.0, f99 > 0 ? g99 / f99 : 0.0);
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
  bench::RenderFloor floor(o.width, o.height);

  Series all, crash, burst;
  std::vector<std::pair<double, bench::Resident>> memory;  // by game minute
  // The samples of every frame, kept for the percentiles, are the benchmark's own memory, not the game's:
  // reserved whole now, they are counted apart below.
  const size_t frames_expected = size_t(game_seconds * 60 * 1.05) + 1024;
  for (Series* s : {&all}) {
    s->game.reserve(frames_expected);
    s->floor.reserve(frames_expected);
    s->triangles.reserve(frames_expected);
  }
  size_t last_count = w.object_count();
  int ui_quads_most = 0;
  double next_minute = 60;
  while (bot.before_frame()) {
    const double c0 = bench::process_cpu_ms();
    const auto t0 = Clock::now();
    app.frame(1.0f / 60.0f);
    qe::gl::Finish();
    const double game_ms = ms_since(t0);
    const double game_cpu = bench::process_cpu_ms() - c0;
    bot.after_frame();
    const double c1 = bench::process_cpu_ms();
    const auto t1 = Clock::now();
    floor.draw(renderer->plan());
    qe::gl::Finish();
    const double floor_ms = ms_since(t1);
    const double floor_cpu = bench::process_cpu_ms() - c1;
    const qe::RenderStats stats = renderer->stats();
    const int64_t triangles = stats.triangles;
    ui_quads_most = std::max(ui_quads_most, stats.ui_quads);
    std::vector<Series*> into = {&all};
    const quillane::Game_Stop* ball = quillane::Game_Stop::Instance.get();
    const size_t count = w.object_count();
    if (ball && !ball->game_object().active_self()) into.push_back(&crash);
    if (count > last_count + 100) into.push_back(&burst);
    for (Series* s : into) {
      s->game.push_back(game_ms);
      s->floor.push_back(floor_ms);
      s->game_cpu.push_back(game_cpu);
      s->floor_cpu.push_back(floor_cpu);
      s->triangles.push_back(triangles);
    }
    last_count = count;
    if (w.clock().time() >= next_minute) {
      memory.emplace_back(next_minute / 60, bench::resident_split());
      next_minute += 60;
    }
  }
  memory.emplace_back(w.clock().time() / 60, bench::resident_split());

  std::printf("%s, %dx%d, seed %llu: %.0f s of game time, %zu frames, %zu runs\n",
              qe::gl::describe_context().c_str(), o.width, o.height, static_cast<unsigned long long>(*o.seed),
              w.clock().time(), all.game.size(), bot.runs().size());
  std::printf("%-22s %6s | %-23s | %-15s | %-13s\n", "", "", "rendered frame, ms", "floor, ms",
              "to the floor");
  std::printf("%-22s %6s | %7s %7s %7s | %7s %7s | %6s %6s\n", "frames", "count", "median", "p99", "slowest",
              "median", "p99", "median", "p99");
  print_row("every frame", all.game, all.floor);
  std::printf("first frames, ms:");
  for (size_t i = 0; i < all.game.size() && i < 4; ++i) std::printf(" %.1f", all.game[i]);
  std::printf(" (the floor's first: %.1f)\n", all.floor.empty() ? 0.0 : all.floor[0]);
  print_row("crash frames", crash.game, crash.floor);
  print_row("spawn-burst frames", burst.game, burst.floor);
  // On a shared machine a rasteriser thread that loses its core holds the whole frame up; the CPU time of
  // every thread counts the work alone.
  std::printf("%-22s %6s | %-23s | %-15s | %-13s\n", "", "", "CPU time, all threads", "floor, CPU ms",
              "to the floor");
  print_row("every frame, CPU", all.game_cpu, all.floor_cpu);
  print_row("crash frames, CPU", crash.game_cpu, crash.floor_cpu);
  print_row("spawn-burst, CPU", burst.game_cpu, burst.floor_cpu);
  const double median = percentile(all.game, 0.5);
  auto worst = [&](const Series& s) { return median > 0 ? percentile(s.game, 1.0) / median : 0.0; };
  std::printf("slowest crash frame %.2fx, slowest burst frame %.2fx the median frame (target 2x at most)\n",
              worst(crash), worst(burst));
  auto most = [](const std::vector<int64_t>& v) {
    int64_t m = 0;
    for (int64_t t : v) m = std::max(m, t);
    return m;
  };
  std::vector<double> tri(all.triangles.begin(), all.triangles.end());
  std::printf("triangles: median frame %.0f, crash frames at most %lld; UI quads at most %d\n",
              percentile(tri, 0.5), static_cast<long long>(most(crash.triangles)), ui_quads_most);
  // What the frame samples filled by the end (they grow by 24 bytes a frame, the crash and burst ones aside).
  const double samples_mib =
      double(all.game.size() * (sizeof(double) * 2 + sizeof(int64_t))) / (1024.0 * 1024.0);
  std::printf(
      "resident memory, rendered play (the floor's GL objects in it; the benchmark's own frame samples "
      "%.1f MiB by the end):",
      samples_mib);
  for (auto& [minute, r] : memory)
    std::printf(" %.1f min %.0f MiB (own %.0f, files %.0f);", minute, r.total(), r.anonymous, r.files);
  std::printf("\n");
  return 0;
}
