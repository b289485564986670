// Soak and frame-time benchmark: the real game, headless, played by the autoplay bot for a stretch of game
// time. Reports simulated frames per second of CPU time, the median, 99th percentile and slowest frame, the
// frames of the spawn bursts (the first fill, road recyclings, the crash burst) against the median, the live
// object count, and resident memory after the first minute and at the end.
//
//   quillane_soak [game-seconds (default 600)] [seed] [one-run]
// With "one-run" the ball cannot crash (its crash component is switched off), so a single run lasts the whole
// time: the live object count shows whether the track stays bounded however long a run lasts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "bench_stats.h"
#include "run/game_stop.h"

using bench::percentile;
using bench::resident_mib;

int main(int argc, char** argv) {
  const double game_seconds = argc > 1 ? std::atof(argv[1]) : 600;
  quillane::AppOptions o;
  o.headless = true;
  o.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 7;
  o.settings.push_back("ads.fill_rate=0");  // the track's cost alone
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
  std::vector<double> burst_ms;  // frames in which many objects appeared
  struct Burst {
    double ms;
    long added;
  };
  std::vector<Burst> bursts;
  // Sized and touched up front, so that the record itself does not show as the game's memory growth.
  frame_ms.assign(size_t(game_seconds * 60) + 16, 0.0);
  size_t frames = 0;
  double rss_minute = 0;
  size_t max_objects = 0;
  double cpu_total = 0;
  size_t last_count = w.object_count();
  while (bot.before_frame()) {
    if (one_run && quillane::Game_Stop::Instance) quillane::Game_Stop::Instance->set_enabled(false);
    const auto t0 = clock::now();
    app.frame(1.0f / 60.0f);
    const double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    bot.after_frame();
    cpu_total += ms;
    if (frames < frame_ms.size()) frame_ms[frames] = ms;
    ++frames;
    const size_t count = w.object_count();
    if (count > last_count + 100) {
      burst_ms.push_back(ms);
      bursts.push_back({ms, long(count) - long(last_count)});
    }
    last_count = count;
    max_objects = std::max(max_objects, count);
    if (rss_minute == 0 && w.clock().time() >= 60) rss_minute = resident_mib();
    if (std::getenv("SOAK_TRACE") && w.clock().frame_count() % 18000 == 0)
      std::printf("  at %.0f s: %.2f MiB, %zu objects\n", w.clock().time(), resident_mib(), count);
  }
  const double rss_end = resident_mib();
  frame_ms.resize(std::min(frames, frame_ms.size()));
  const double median = percentile(frame_ms, 0.5);
  std::printf("game time %.0f s, %zu frames, %zu runs\n", w.clock().time(), frame_ms.size(),
              bot.runs().size());
  std::printf("simulated frames per second of CPU time: %.0f (%.3f ms a frame on average)\n",
              double(frame_ms.size()) / (cpu_total / 1000.0), cpu_total / double(frame_ms.size()));
  std::printf("frame median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms\n", median,
              percentile(frame_ms, 0.99), percentile(frame_ms, 1.0));
  std::printf("spawn-burst frames: %zu, slowest %.3f ms (%.2f x the median), median burst %.3f ms\n",
              burst_ms.size(), percentile(burst_ms, 1.0),
              median > 0 ? percentile(burst_ms, 1.0) / median : 0.0, percentile(burst_ms, 0.5));
  std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.ms > b.ms; });
  for (size_t i = 0; i < bursts.size() && i < 6; ++i)
    std::printf("  burst: %.3f ms, %+ld objects\n", bursts[i].ms, bursts[i].added);
  std::printf("live objects now %zu, at most %zu\n", w.object_count(), max_objects);
  std::printf("resident memory after the first minute %.2f MiB, at the end %.2f MiB (%+.2f MiB)\n",
              rss_minute, rss_end, rss_end - rss_minute);
  float best = 0;
  for (auto& r : bot.runs()) best = std::max(best, r.distance);
  std::printf("bot: best distance %.0f\n", best);
  return 0;
}
