// The check that no output of a file series replaces one of its images
// (Google Benchmark), over series of 100 to 10,000 empty files in the
// temporary folder, with outputs that replace none of them (the check goes
// through every name); beside the floor of one plain pass over the names:
// each member's name and its output's name made and each looked up on the
// disk once. Both report names per second. The files are written first and
// removed at the end; the results go to standard error.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "dialogue/status.h"
#include "series/fileseries/file_series.h"
#include "series/fileseries/series_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t MOST_NAMES = 10000;

fs::path folder() {
  static const fs::path dir = fs::temp_directory_path() / "talvo_series_outputs_bench";
  return dir;
}

talvo::TVO_FILE_SERIES series(int32_t names) {
  talvo::TVO_FILE_SERIES s;
  s.start = 1;
  s.end = names;
  s.step = 1;
  s.prefix = (folder() / "frame_").string();
  s.num_chars = 5;
  s.extension = ".tif";
  return s;
}

void write_files() {
  fs::create_directories(folder());
  const talvo::TVO_FILE_SERIES s = series(MOST_NAMES);
  int32_t status = talvo::STATUS_GOOD;
  for (int32_t k = 0; k < MOST_NAMES; ++k) std::ofstream(talvo::series_member_name(s, k, status)).put('\0');
  if (status != talvo::STATUS_GOOD) std::abort();
}

void names_per_second(benchmark::State& state) {
  state.counters["names_per_second"] =
      benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

// The floor: every member's name and its output's name, each looked up once.
void BM_PassOverNames(benchmark::State& state) {
  const talvo::TVO_FILE_SERIES s = series(static_cast<int32_t>(state.range(0)));
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    int32_t found = 0;
    for (int32_t k = 0; k < state.range(0); ++k) {
      const std::string name = talvo::series_member_name(s, k, status);
      const std::string output = talvo::series_output_name(name, "int", status);
      struct stat info {};
      found += ::stat(name.c_str(), &info) == 0;
      found += ::stat(output.c_str(), &info) == 0;
    }
    if (found != state.range(0)) std::abort();
    benchmark::DoNotOptimize(found);
  }
  names_per_second(state);
}
BENCHMARK(BM_PassOverNames)->Arg(100)->Arg(400)->Arg(MOST_NAMES)->Unit(benchmark::kMillisecond)->UseRealTime();

// The check as the series operations make it before they write anything.
void BM_OutputsClear(benchmark::State& state) {
  const talvo::TVO_FILE_SERIES s = series(static_cast<int32_t>(state.range(0)));
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    if (!talvo::series_outputs_clear(s, "int", status)) std::abort();
  }
  names_per_second(state);
}
BENCHMARK(BM_OutputsClear)->Arg(100)->Arg(400)->Arg(MOST_NAMES)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  write_files();
  benchmark::ConsoleReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(folder(), ignored);
  return 0;
}
