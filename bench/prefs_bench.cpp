// The cost of the store calls the game makes while it plays: "score" about once a second, "Sound" every
// frame while the settings screen is open, reads whenever a screen shows a value, one open at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
 public:
  BenchFolder() : path_(fs::temp_directory_path() / ("prefs-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchFolder() { fs::remove_all(path_); }
  fs::path store() const { return path_ / "prefs.sqlite"; }

 private:
  fs::path path_;
};

auto quiet = [](const std::string&) {};

// A new value each time: one commit to the -wal.
void BM_SetIntChanged(benchmark::State& state) {
  BenchFolder folder;
  auto store = qe::open_sqlite_store(folder.store(), quiet);
  int32_t score = 0;
  for (auto _ : state) store->set_int("score", ++score);
}
BENCHMARK(BM_SetIntChanged);

// The settings screen writing the same "Sound" every frame.
void BM_SetIntUnchanged(benchmark::State& state) {
  BenchFolder folder;
  auto store = qe::open_sqlite_store(folder.store(), quiet);
  store->set_int("Sound", 1);
  for (auto _ : state) store->set_int("Sound", 1);
}
BENCHMARK(BM_SetIntUnchanged);

void BM_SetStringChanged(benchmark::State& state) {
  BenchFolder folder;
  auto store = qe::open_sqlite_store(folder.store(), quiet);
  std::string names[2] = {"ball_red_striped", "ball_blue_dotted"};
  size_t i = 0;
  for (auto _ : state) store->set_string("chosen_ball", names[++i % 2]);
}
BENCHMARK(BM_SetStringChanged);

void BM_GetInt(benchmark::State& state) {
  BenchFolder folder;
  auto store = qe::open_sqlite_store(folder.store(), quiet);
  for (int i = 0; i < 20; ++i) store->set_int("key" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store->get_int("key7"));
}
BENCHMARK(BM_GetInt);

// Start-up: open, check and load a store of the size the game keeps.
void BM_Open(benchmark::State& state) {
  BenchFolder folder;
  {
    auto store = qe::open_sqlite_store(folder.store(), quiet);
    for (int i = 0; i < 20; ++i) store->set_int("key" + std::to_string(i), i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(qe::open_sqlite_store(folder.store(), quiet));
}
BENCHMARK(BM_Open);

}  // namespace
