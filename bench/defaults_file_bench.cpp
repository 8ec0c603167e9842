// The defaults file as every run reads it at start-up and writes it at the
// end: a file of 300 entries (sizes, pixel sizes, switches, names of files
// and formats) loaded into an empty database and saved over itself, beside
// the floor of reading its bytes and of writing them through a temporary
// and a rename.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "normal_defaults.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
  Scratch() {
    folder = fs::temp_directory_path() / ("talvo_defaults_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    file = (folder / ".talvo.def").string();
    setenv("HOME", folder.c_str(), 1);
    const std::string text = normal_defaults_text();
    std::ofstream(file, std::ios::binary) << text;
    bytes = text;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
  std::string file;
  std::string bytes;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

void BM_LoadDefaults(benchmark::State& state) {
  scratch();  // HOME points at the scratch folder before "~" is read
  const std::string name = "~/.talvo.def";
  for (auto _ : state) {
    talvo::database_reset_for_tests();
    int32_t status = talvo::STATUS_GOOD;
    int code = 0;
    IO_LOAD_DATABASE(name, code, status);
    if (code != 0) state.SkipWithError("the defaults file was not loaded whole");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scratch().bytes.size()));
}

void BM_SaveDefaults(benchmark::State& state) {
  scratch();  // HOME points at the scratch folder before "~" is read
  const std::string name = "~/.talvo.def";
  talvo::database_reset_for_tests();
  int32_t status = talvo::STATUS_GOOD;
  int code = 0;
  IO_LOAD_DATABASE(name, code, status);
  for (auto _ : state) {
    IO_SAVE_DATABASE(name, code, status);
    if (code != 0) state.SkipWithError("the defaults file was not saved");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scratch().bytes.size()));
}

void BM_Floor_ReadFile(benchmark::State& state) {
  std::vector<char> buffer(scratch().bytes.size() + 1);
  for (auto _ : state) {
    std::FILE* in = std::fopen(scratch().file.c_str(), "rb");
    const std::size_t got = in ? std::fread(buffer.data(), 1, buffer.size(), in) : 0;
    if (in) std::fclose(in);
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scratch().bytes.size()));
}

void BM_Floor_WriteFile(benchmark::State& state) {
  const std::string temporary = scratch().file + ".floor";
  for (auto _ : state) {
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    const bool written = out && std::fwrite(scratch().bytes.data(), 1, scratch().bytes.size(), out) == scratch().bytes.size();
    if (out) std::fclose(out);
    if (!written || std::rename(temporary.c_str(), scratch().file.c_str()) != 0) state.SkipWithError("not written");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scratch().bytes.size()));
}

}  // namespace

BENCHMARK(BM_Floor_ReadFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_WriteFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDefaults)->Unit(benchmark::kMicrosecond);
