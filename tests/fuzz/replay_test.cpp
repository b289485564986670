// Every input a fuzzer once crashed on (tests/fuzz/corpus/<reader>/), and the seeds the fuzzers start from
// (tests/fuzz/seeds/<reader>/), replayed through the same entries: a fault that was fixed stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_entries.h"

namespace quillane::fuzz {
namespace {

class Replay : public ::testing::TestWithParam<Target> {};

TEST_P(Replay, EveryKeptInputIsReadOrRefusedWithoutAFault) {
  const std::filesystem::path root = QUILLANE_FUZZ_INPUTS;
  std::vector<std::filesystem::path> files;
  for (const char* kind : {"seeds", "corpus"}) {
    const std::filesystem::path dir = root / kind / GetParam().name;
    if (std::filesystem::is_directory(dir))
      for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no inputs for " << GetParam().name;
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    std::ifstream in(f, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    GetParam().run(bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, Replay, ::testing::ValuesIn(targets()),
                         [](const ::testing::TestParamInfo<Target>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quillane::fuzz
