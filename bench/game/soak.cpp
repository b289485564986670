// Soak and frame-time benchmark: the real game, headless, played by the autoplay bot for a stretch of game
// time. Reports simulated frames per second of CPU time, the median, 99th percentile and slowest frame (with
// what it spawned), the frames of each kind of spawn (the first fill, road recyclings, the crash burst, row
// steps, patterns) against the median, the live object count, and resident memory after the first minute and
// at the end.
//
//   quillane_soak [game-seconds (default 600)] [seed] [one-run] [KEY=VALUE...]
// With "one-run" the ball cannot crash (its crash component is switched off), so a single run lasts the whole
// time: the live object count shows whether the track stays bounded however long a run lasts. KEY=VALUE sets
// a game setting as --set does (burst.ready_pieces=false: the crash makes its spheres in its own frame).
// "runs=N" plays the same seeded game N times, each in a process of its own, prints the first run's report
// and then the rows again from each frame's least CPU time of the N: the runs do the same work frame by
// frame, so the least of them is the game's own cost with what the shared machine took of the core and its
// caches (another program's burst, an interrupt) left out as far as it can be.
// "idle=MS" sleeps MS milliseconds after each frame, outside its timing, as the rendered game's main thread
// waits while the rasteriser's threads draw and the display comes round: each frame then starts with the
// caches the other threads and programs left it (idle=9 is about a frame of `quillane_frames`, whose four
// drawings of each frame each end in a wait), and costs what the same frame costs there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "bench_stats.h"
#include "run/game_stop.h"
#include "run/ui_manager.h"
#include "spawn_kinds.h"

#include <sys/wait.h>
#include <unistd.h>

using bench::percentile;
using bench::resident_mib;

namespace {

// What one run hands back for the rows over several runs: each frame's CPU time and what it was.
struct FrameLog {
  std::vector<double> cpu;
  std::vector<char> what;  // as frame_what below
  std::vector<char> kind;  // the spawn's kind (bench::SpawnKind)
  std::vector<size_t> loads;
};

int run_once(int argc, char** argv, FrameLog* log) {
  const double game_seconds = argc > 1 ? std::atof(argv[1]) : 600;
  quillane::AppOptions o;
  o.headless = true;
  o.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 7;
  o.settings.push_back("ads.fill_rate=0");  // the track's cost alone
  double idle_ms = 0;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("idle=", 0) == 0)
      idle_ms = std::atof(arg.c_str() + 5);
    else if (arg.find('=') != std::string::npos && arg.rfind("runs=", 0) != 0)
      o.settings.push_back(arg);
  }
  quillane::App app(o);
  std::string error;
  if (!app.init(error, qe::make_memory_store())) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 1;
  }
  qe::World& w = app.world();
  const bool one_run = argc > 3 && std::string(argv[3]) == "one-run";
  std::FILE* quiet = std::fopen("/dev/null", "w");
  quillane::Autoplay bot(app, -1, game_seconds, quiet);

  using clock = std::chrono::steady_clock;
  std::vector<double> frame_ms;
  // Frames that spawned something, by kind; the slowest frame of all and what it spawned.
  constexpr int kKinds = int(bench::SpawnKind::Other) + 1;
  std::vector<double> by_kind[kKinds], by_kind_cpu[kKinds];
  struct Spawned {
    double ms, cpu;
    size_t frame;
    bench::FrameSpawns what;
  };
  std::vector<Spawned> spawns;
  Spawned slowest{0, 0, 0, {}};
  // Sized and touched up front, so that the record itself does not show as the game's memory growth.
  frame_ms.assign(size_t(game_seconds * 60) + 16, 0.0);
  std::vector<double> frame_cpu(frame_ms.size(), 0.0);
  // What each frame was, for the tail's make-up: 0 plain, 1 spawning, 2 after a crash (from the burst to the
  // restart, while the pieces fly and rest), 3 the burst itself, 4 the game-over step.
  std::vector<char> frame_what(frame_ms.size(), 0);
  bool was_aftermath = false, was_starting = false;
  int panel_frames = 0;
  size_t frames = 0;
  double rss_minute = 0;
  size_t max_objects = 0;
  double cpu_total = 0;
  // Every frame is timed, also the two a tap of the bot runs (the restart's scene load is one of them).
  uint64_t made_before = 0;
  qe::SlotId sweeper_before;
  std::vector<size_t> loads;
  clock::time_point t0;
  double cpu0 = 0;
  app.set_frame_observer([&](bool done) {
    if (!done) {
      made_before = w.objects_created();
      sweeper_before = bench::sweeper_id();
      t0 = clock::now();
      cpu0 = bench::thread_cpu_ms();
      return;
    }
    const double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    const double cpu = bench::thread_cpu_ms() - cpu0;
    cpu_total += ms;
    const bool aftermath = quillane::Game_Stop::Instance && !quillane::Game_Stop::Instance->destroyed() &&
                           quillane::Game_Stop::Instance->crash().happened;
    // The burst's own frame and the game-over step's (0.3 s later, and the frame after it, the panel's first)
    // are told apart from the frames between.
    if (aftermath && was_starting && !quillane::UI_Manager::GameStarting) panel_frames = 2;
    const char step = !aftermath ? 0 : !was_aftermath ? 3 : panel_frames-- > 0 ? 4 : 2;
    was_aftermath = aftermath;
    was_starting = quillane::UI_Manager::GameStarting;
    if (frames < frame_ms.size()) {
      frame_ms[frames] = ms;
      frame_cpu[frames] = cpu;
      frame_what[frames] = aftermath ? step : w.objects_created() != made_before ? 1 : 0;
    }
    ++frames;
    const size_t count = w.object_count();
    // A scene load (the sweeper is new) after the app start's: a restart, or a way back home.
    if (frames > 1 && bench::scene_loaded_since(sweeper_before)) loads.push_back(frames - 1);
    if (w.objects_created() != made_before || ms > slowest.ms) {
      const bench::FrameSpawns what =
          bench::frame_spawns(w, made_before, bench::scene_loaded_since(sweeper_before));
      if (what.kind() != bench::SpawnKind::None) {
        by_kind[int(what.kind())].push_back(ms);
        by_kind_cpu[int(what.kind())].push_back(cpu);
        spawns.push_back({ms, cpu, frames - 1, what});
      }
      if (ms > slowest.ms) slowest = {ms, cpu, frames - 1, what};
    }
    max_objects = std::max(max_objects, count);
    if (rss_minute == 0 && w.clock().time() >= 60) rss_minute = resident_mib();
    if (std::getenv("SOAK_TRACE") && w.clock().frame_count() % 18000 == 0)
      std::printf("  at %.0f s: %.2f MiB, %zu objects\n", w.clock().time(), resident_mib(), count);
  });
  while (bot.before_frame()) {
    if (one_run && quillane::Game_Stop::Instance) quillane::Game_Stop::Instance->set_enabled(false);
    app.frame(1.0f / 60.0f);
    bot.after_frame();
    if (idle_ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(idle_ms));
  }
  app.set_frame_observer(nullptr);
  const double rss_end = resident_mib();
  frame_ms.resize(std::min(frames, frame_ms.size()));
  frame_cpu.resize(frame_ms.size());
  const double median = percentile(frame_ms, 0.5);
  const double median_cpu = percentile(frame_cpu, 0.5);
  std::printf("game time %.0f s, %zu frames, %zu runs\n", w.clock().time(), frame_ms.size(),
              bot.runs().size());
  std::printf("simulated frames per second of CPU time: %.0f (%.3f ms a frame on average)\n",
              double(frame_ms.size()) / (cpu_total / 1000.0), cpu_total / double(frame_ms.size()));
  std::printf("frame median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms\n", median,
              percentile(frame_ms, 0.99), percentile(frame_ms, 1.0));
  std::printf(
      "main thread's CPU time (what other programs took of the core left out): median %.3f ms, 99th "
      "percentile %.3f ms, slowest %.3f ms\n",
      median_cpu, percentile(frame_cpu, 0.99), percentile(frame_cpu, 1.0));
  auto ratio = [median](double ms) { return median > 0 ? ms / median : 0.0; };
  auto ratio_cpu = [median_cpu](double ms) { return median_cpu > 0 ? ms / median_cpu : 0.0; };
  std::printf("slowest frame %.3f ms (%.2f x the median), frame %zu: %s\n", slowest.ms, ratio(slowest.ms),
              slowest.frame, slowest.what.describe().c_str());
  const long above_all =
      std::count_if(frame_ms.begin(), frame_ms.end(), [&](double ms) { return ms > 2 * median; });
  const long above_spawning =
      std::count_if(spawns.begin(), spawns.end(), [&](const Spawned& s) { return s.ms > 2 * median; });
  std::printf("frames above 2 x the median: %ld, %ld of them spawning\n", above_all, above_spawning);
  std::printf("spawn frames by kind (target: none above 2 x the median)\n");
  std::printf("  %-16s %6s | %-37s | %s\n", "", "", "frame, ms", "CPU time, ms");
  std::printf("  %-16s %6s | %9s %9s %8s %8s | %8s %8s %8s\n", "", "frames", "median", "slowest", "x median",
              "above 2x", "median", "slowest", "x median");
  for (int k = 1; k < kKinds; ++k) {
    const std::vector<double>& v = by_kind[k];
    const std::vector<double>& c = by_kind_cpu[k];
    if (v.empty()) continue;
    const long above = std::count_if(v.begin(), v.end(), [&](double ms) { return ms > 2 * median; });
    std::printf("  %-16s %6zu | %9.3f %9.3f %8.2f %8ld | %8.3f %8.3f %8.2f\n",
                bench::spawn_kind_name(bench::SpawnKind(k)), v.size(), percentile(v, 0.5), percentile(v, 1.0),
                ratio(percentile(v, 1.0)), above, percentile(c, 0.5), percentile(c, 1.0),
                ratio_cpu(percentile(c, 1.0)));
  }
  // The frame after each road recycling: it takes the new colliders in (when the recycling came in a frame's
  // last step) and runs the new components' first-frame steps.
  {
    std::vector<double> next_cpu;
    for (const Spawned& s : spawns)
      if (s.what.kind() == bench::SpawnKind::RoadRecycling && s.frame + 1 < frame_cpu.size())
        next_cpu.push_back(frame_cpu[s.frame + 1]);
    if (!next_cpu.empty()) {
      const long above =
          std::count_if(next_cpu.begin(), next_cpu.end(), [&](double c) { return c > 2 * median_cpu; });
      std::printf(
          "the frames after a road recycling: %zu; CPU time median %.3f ms (%.2f x), slowest %.3f ms (%.2f "
          "x), "
          "%ld above 2 x\n",
          next_cpu.size(), percentile(next_cpu, 0.5), ratio_cpu(percentile(next_cpu, 0.5)),
          percentile(next_cpu, 1.0), ratio_cpu(percentile(next_cpu, 1.0)), above);
    }
  }
  // The crash's aftermath: every frame from the burst to the restart's scene load.
  std::vector<double> after_ms, after_cpu;
  long above_cpu_at[5] = {0, 0, 0, 0, 0};
  std::vector<double> between_cpu;  // neither the burst's frame nor the game-over step's
  std::vector<double> burst_cpu, step_cpu;
  for (size_t i = 0; i < frame_ms.size(); ++i)
    if (frame_what[i] >= 2) {
      after_ms.push_back(frame_ms[i]);
      after_cpu.push_back(frame_cpu[i]);
      if (frame_cpu[i] > 2 * median_cpu) ++above_cpu_at[int(frame_what[i])];
      if (frame_what[i] == 2) between_cpu.push_back(frame_cpu[i]);
      if (frame_what[i] == 3) burst_cpu.push_back(frame_cpu[i]);
      if (frame_what[i] == 4) step_cpu.push_back(frame_cpu[i]);
    }
  if (!after_ms.empty()) {
    const long above =
        std::count_if(after_ms.begin(), after_ms.end(), [&](double ms) { return ms > 2 * median; });
    const long above_cpu =
        std::count_if(after_cpu.begin(), after_cpu.end(), [&](double c) { return c > 2 * median_cpu; });
    std::printf(
        "after a crash (the burst to the restart): %zu frames; frame median %.3f ms (%.2f x), slowest %.3f "
        "ms "
        "(%.2f x), %ld above 2 x; CPU time median %.3f ms (%.2f x), slowest %.3f ms (%.2f x), %ld above 2 "
        "x\n",
        after_ms.size(), percentile(after_ms, 0.5), ratio(percentile(after_ms, 0.5)),
        percentile(after_ms, 1.0), ratio(percentile(after_ms, 1.0)), above, percentile(after_cpu, 0.5),
        ratio_cpu(percentile(after_cpu, 0.5)), percentile(after_cpu, 1.0),
        ratio_cpu(percentile(after_cpu, 1.0)), above_cpu);
    if (!between_cpu.empty())
      std::printf(
          "  above 2 x in CPU time: %ld burst frames, %ld of the game-over step's two, %ld of the %zu frames "
          "between "
          "(their median %.2f x, slowest %.2f x)\n",
          above_cpu_at[3], above_cpu_at[4], above_cpu_at[2], between_cpu.size(),
          ratio_cpu(percentile(between_cpu, 0.5)), ratio_cpu(percentile(between_cpu, 1.0)));
    auto ratios = [&](const std::vector<double>& v) {
      std::string out;
      for (double c : v) out += (out.empty() ? "" : ", ") + std::to_string(ratio_cpu(c)).substr(0, 4) + " x";
      return out;
    };
    std::printf("  CPU time against the median: the burst's own frames %s; the game-over step's frames %s\n",
                ratios(burst_cpu).c_str(), ratios(step_cpu).c_str());
  }
  // What the 1% slowest frames (in CPU time) were.
  {
    const double p99 = percentile(frame_cpu, 0.99);
    long tail[3] = {0, 0, 0};
    for (size_t i = 0; i < frame_cpu.size(); ++i)
      if (frame_cpu[i] >= p99) ++tail[std::min(int(frame_what[i]), 2)];
    std::printf("the 1%% slowest frames in CPU time: %ld after a crash, %ld spawning, %ld neither\n", tail[2],
                tail[1], tail[0]);
  }
  if (log) {
    log->cpu = frame_cpu;
    log->what = frame_what;
    log->what.resize(frame_cpu.size());
    log->kind.assign(frame_cpu.size(), char(bench::SpawnKind::None));
    for (const Spawned& s : spawns)
      if (s.frame < log->kind.size()) log->kind[s.frame] = char(s.what.kind());
    log->loads = loads;
  }
  std::sort(spawns.begin(), spawns.end(), [](const Spawned& a, const Spawned& b) { return a.ms > b.ms; });
  for (size_t i = 0; i < spawns.size() && i < 6; ++i)
    std::printf("  slow spawn: %.3f ms (%.2f x; CPU time %.3f ms, %.2f x), frame %zu: %s\n", spawns[i].ms,
                ratio(spawns[i].ms), spawns[i].cpu, ratio_cpu(spawns[i].cpu), spawns[i].frame,
                spawns[i].what.describe().c_str());
  // A restart's own frames: the tap's, which loads the scene, and the three after it (the new scene's first).
  for (size_t at : loads) {
    std::string line;
    for (size_t i = at; i < at + 4 && i < frame_cpu.size(); ++i)
      line += (line.empty() ? "" : ", ") + std::to_string(ratio_cpu(frame_cpu[i])).substr(0, 4) + " x";
    std::printf("  a scene load at frame %zu, CPU time against the median: the load %s (the three after)\n",
                at, line.c_str());
  }
  std::printf("scene made ahead for the next load: %s\n",
              w.scene_ready(w.active_scene_index()) ? "ready" : "not yet");
  std::printf("live objects now %zu, at most %zu\n", w.object_count(), max_objects);
  std::printf("resident memory after the first minute %.2f MiB, at the end %.2f MiB (%+.2f MiB)\n",
              rss_minute, rss_end, rss_end - rss_minute);
  float best = 0;
  for (auto& r : bot.runs()) best = std::max(best, r.distance);
  std::printf("bot: best distance %.0f\n", best);
  return 0;
}

// ---- several runs: each frame's least CPU time ----

template <class T>
void put(std::string& out, const std::vector<T>& v) {
  const uint64_t n = v.size();
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
  out.append(reinterpret_cast<const char*>(v.data()), n * sizeof(T));
}
template <class T>
bool take(const std::string& in, size_t& at, std::vector<T>& v) {
  uint64_t n = 0;
  if (at + sizeof n > in.size()) return false;
  std::copy_n(in.data() + at, sizeof n, reinterpret_cast<char*>(&n));
  at += sizeof n;
  if (n > (in.size() - at) / sizeof(T)) return false;
  v.resize(n);
  std::copy_n(in.data() + at, n * sizeof(T), reinterpret_cast<char*>(v.data()));
  at += n * sizeof(T);
  return true;
}

// One run in a child process; its log comes back through a pipe. Only the first run prints its report.
bool run_child(int argc, char** argv, bool report, FrameLog& log) {
  int fd[2];
  if (pipe(fd) != 0) return false;
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fd[0]);
    if (!report && !std::freopen("/dev/null", "w", stdout)) _exit(1);
    FrameLog mine;
    const int rc = run_once(argc, argv, &mine);
    std::fflush(stdout);
    std::string out;
    put(out, mine.cpu);
    put(out, mine.what);
    put(out, mine.kind);
    put(out, mine.loads);
    for (size_t at = 0; at < out.size();) {
      const ssize_t n = write(fd[1], out.data() + at, out.size() - at);
      if (n <= 0) _exit(1);
      at += size_t(n);
    }
    _exit(rc);
  }
  close(fd[1]);
  std::string in;
  char buf[1 << 16];
  for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) in.append(buf, size_t(n));
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  size_t at = 0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && take(in, at, log.cpu) && take(in, at, log.what) &&
         take(in, at, log.kind) && take(in, at, log.loads);
}

// The rows of the report again, from each frame's least CPU time over the runs. Frames that were not the
// same kind of frame in every run (a run that went another way) are left out and counted.
void report_least(const std::vector<FrameLog>& runs) {
  const FrameLog& first = runs.front();
  size_t n = first.cpu.size();
  for (const FrameLog& r : runs) n = std::min(n, r.cpu.size());
  std::vector<double> least(n);
  std::vector<bool> same(n, true);
  size_t differ = 0;
  for (size_t i = 0; i < n; ++i) {
    least[i] = first.cpu[i];
    for (const FrameLog& r : runs) {
      least[i] = std::min(least[i], r.cpu[i]);
      if (r.kind[i] != first.kind[i] || r.what[i] != first.what[i]) same[i] = false;
    }
    if (!same[i]) ++differ;
  }
  const double median = percentile(least, 0.5);
  auto x = [median](double c) { return median > 0 ? c / median : 0.0; };
  std::printf("\nthe same game played %zu times, each frame's least CPU time of the %zu runs\n", runs.size(),
              runs.size());
  std::printf(
      "  frames %zu (%zu not the same kind of frame in every run, left out); median %.3f ms, 99th "
      "percentile %.3f ms\n",
      n, differ, median, percentile(least, 0.99));
  constexpr int kKinds = int(bench::SpawnKind::Other) + 1;
  std::vector<double> by_kind[kKinds], plain, after_recycling, before_recycling, burst, between;
  for (size_t i = 0; i < n; ++i) {
    if (!same[i]) continue;
    const int k = first.kind[i];
    if (first.what[i] >= 2) {
      (first.what[i] == 3 ? burst : between).push_back(least[i]);
      continue;
    }
    by_kind[k].push_back(least[i]);
    if (k == int(bench::SpawnKind::None)) plain.push_back(least[i]);
    if (k == int(bench::SpawnKind::RoadRecycling) && i + 1 < n && same[i + 1])
      after_recycling.push_back(least[i + 1]);
    // The frames just before it, which spawn nothing (the track warms the recycling's copies in them).
    if (k == int(bench::SpawnKind::RoadRecycling))
      for (size_t j = i >= 4 ? i - 4 : 0; j < i; ++j)
        if (same[j] && first.what[j] < 2 && first.kind[j] == char(bench::SpawnKind::None))
          before_recycling.push_back(least[j]);
  }
  auto row = [&](const char* name, const std::vector<double>& v) {
    if (v.empty()) return;
    const long above = std::count_if(v.begin(), v.end(), [&](double c) { return c > 2 * median; });
    std::printf("  %-34s %6zu | median %5.2f x, slowest %5.2f x, %4ld above 2 x\n", name, v.size(),
                x(percentile(v, 0.5)), x(percentile(v, 1.0)), above);
  };
  // The frames of a row costing more than `least_x` times the median, by number (at most 40).
  auto list_frames = [&](const char* label, double least_x, auto in_row) {
    std::string line;
    int shown = 0;
    for (size_t i = 0; i < n && shown < 40; ++i)
      if (same[i] && in_row(i) && least[i] > least_x * median) {
        line += (line.empty() ? "" : ", ") + std::to_string(i) + " (" +
                std::to_string(x(least[i])).substr(0, 4) + " x)";
        ++shown;
      }
    if (!line.empty()) std::printf("    %s: frames %s\n", label, line.c_str());
  };
  row("frames that spawn nothing", plain);
  list_frames("above 2 x", 2,
              [&](size_t i) { return first.what[i] < 2 && first.kind[i] == char(bench::SpawnKind::None); });
  for (int k = 1; k < kKinds; ++k) row(bench::spawn_kind_name(bench::SpawnKind(k)), by_kind[k]);
  row("the frames after a road recycling", after_recycling);
  row("the 4 plain frames before one", before_recycling);
  row("the crash's burst", burst);
  // Each burst on its own: a crash or two in a run, and the row above shows only the slower.
  list_frames("the bursts", 0, [&](size_t i) { return first.what[i] == 3; });
  row("after a crash, to the restart", between);
  list_frames("above 2 x", 2, [&](size_t i) { return first.what[i] >= 2 && first.what[i] != 3; });
  for (size_t at : first.loads) {
    std::string line;
    for (size_t i = at; i < at + 4 && i < n; ++i)
      line += (line.empty() ? "" : ", ") + std::to_string(x(least[i])).substr(0, 4) + " x";
    std::printf("  a scene load at frame %zu: the load %s (the three after)\n", at, line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 1;
  for (int i = 3; i < argc; ++i)
    if (std::string(argv[i]).rfind("runs=", 0) == 0) runs = std::max(1, std::atoi(argv[i] + 5));
  if (runs == 1) return run_once(argc, argv, nullptr);
  std::vector<FrameLog> logs(static_cast<size_t>(runs));
  for (int r = 0; r < runs; ++r)
    if (!run_child(argc, argv, r == 0, logs[size_t(r)])) {
      std::fprintf(stderr, "soak: run %d of %d failed\n", r + 1, runs);
      return 1;
    }
  report_least(logs);
  return 0;
}
