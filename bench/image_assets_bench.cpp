// Start-up cost of painting the game's images. BM_AllImages must stay at about 30 ms or less
// on one core in a release build: the first frame waits for it.

#include <benchmark/benchmark.h>

#include "image_assets.h"

namespace {

void all_images(benchmark::State& state) {
  const std::vector<std::string> names = quillane::image_names();
  for (auto _ : state)
    for (const std::string& name : names) benchmark::DoNotOptimize(quillane::make_image(name));
}

// One image at a time, to show which painter to look at when the total grows.
void one_image(benchmark::State& state, const std::string& name) {
  for (auto _ : state) benchmark::DoNotOptimize(quillane::make_image(name));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_AllImages", all_images)->Unit(benchmark::kMillisecond);
  for (const std::string& name : quillane::image_names())
    benchmark::RegisterBenchmark(("BM_Image/" + name).c_str(), one_image, name)
        ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
