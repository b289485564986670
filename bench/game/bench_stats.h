#pragma once
// What the game's benchmarks share: order statistics of frame times and the process's resident memory.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace bench {

inline double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// CPU time of the calling thread: on a shared machine it leaves out the time other programs took the core.
inline double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// CPU time of the whole process, every thread: a rendered frame's work includes the rasteriser's threads.
inline double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Resident memory in its two kinds: the process's own (heaps, stacks, the driver's copies of textures and
// buffers) and the mapped files (code of the program and its libraries: the software rasteriser's compiler
// is about 55 MiB of it), in MiB.
struct Resident {
  double anonymous = 0, files = 0;
  double total() const { return anonymous + files; }
};
inline Resident resident_split() {
  std::ifstream status("/proc/self/status");
  Resident r;
  std::string key;
  double kib = 0;
  while (status >> key) {
    if (key == "RssAnon:" && status >> kib) r.anonymous = kib / 1024.0;
    if ((key == "RssFile:" || key == "RssShmem:") && status >> kib) r.files += kib / 1024.0;
  }
  return r;
}

// The p-th quantile (0..1) of v; 0 for none.
inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace bench
