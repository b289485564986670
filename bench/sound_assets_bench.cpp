// How long the game's sounds take to synthesise: they are made at start-up, inside the time to the first
// frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sound_assets.h"

namespace {

void make_all(const std::vector<std::string>& names) {
  for (const auto& name : names) benchmark::DoNotOptimize(quillane::make_sound_clip(name));
}

// The game makes its sounds once, in a fresh process: nothing built yet, no memory yet mapped, and that first
// time is slower than the repeated runs below. These two run one iteration each and mean something only as
// the process's first work: run each alone, e.g. --benchmark_filter=first_time_all.
void first_time_all_clips(benchmark::State& state) {
  const auto names = quillane::sound_clip_names();
  for (auto _ : state) make_all(names);
}
BENCHMARK(first_time_all_clips)->Iterations(1)->Unit(benchmark::kMillisecond);

// What start-up needs before the first frame if the run musics are made on a worker thread.
void first_time_menu_and_effects(benchmark::State& state) {
  auto names = quillane::sound_clip_names();
  std::erase_if(names, [](const std::string& n) { return n.starts_with("run_music"); });
  for (auto _ : state) make_all(names);
}
BENCHMARK(first_time_menu_and_effects)->Iterations(1)->Unit(benchmark::kMillisecond);

void all_clips(benchmark::State& state) {
  const auto names = quillane::sound_clip_names();
  for (auto _ : state) make_all(names);
}
BENCHMARK(all_clips)->Unit(benchmark::kMillisecond);

void one_clip(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(quillane::make_sound_clip(name));
}
BENCHMARK_CAPTURE(one_clip, menu_music, "menu_music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_clip, run_music_1, "run_music_1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_clip, run_music_2, "run_music_2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_clip, crash, "crash")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_clip, crash_hit, "crash_hit")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_clip, jump, "jump")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_clip, pickup, "pickup")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_clip, click, "click")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_clip, purchase, "purchase")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_clip, no_coins, "no_coins")->Unit(benchmark::kMillisecond);

}  // namespace
