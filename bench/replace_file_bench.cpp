// The cost of writing over a user's file through the shared replacement
// (Google Benchmark): a small file (4 kilobytes, as a defaults or parameter
// file) and a large one (16 megabytes, as an image), each written whole over
// an existing file of the same size, beside two plain passes in the same
// run: writing the bytes into the file itself, and writing them to a new
// file renamed over the old one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/outputs/replace_file.h"

namespace {

namespace fs = std::filesystem;

fs::path folder() {
  static const fs::path dir = fs::temp_directory_path() / ("talvo_replace_bench_" + std::to_string(::getpid()));
  return dir;
}

std::string target(std::size_t bytes) { return (folder() / ("out" + std::to_string(bytes) + ".bin")).string(); }

bool write_all(const std::string& path, const std::vector<char>& bytes, int flags) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
  if (fd < 0) return false;
  bool good = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return (::close(fd) == 0) && good;
}

void prepare(const std::string& path, const std::vector<char>& bytes) {
  fs::create_directories(folder());
  write_all(path, bytes, O_CREAT | O_TRUNC);
}

// Through the program's replacement, with a stream on the temporary as the
// image writers open theirs.
void BM_Replacement(benchmark::State& state) {
  const std::vector<char> bytes(static_cast<std::size_t>(state.range(0)), 'x');
  const std::string path = target(bytes.size());
  prepare(path, bytes);
  for (auto _ : state) {
    talvo::file_replacement replacement(path);
    std::FILE* out = replacement.open_stream("wb");
    bool good = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out != nullptr) good = std::fclose(out) == 0 && good;
    if (!good || !replacement.commit()) {
      state.SkipWithError("the replacement failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Plain pass: the bytes written into the file itself.
void BM_InPlace(benchmark::State& state) {
  const std::vector<char> bytes(static_cast<std::size_t>(state.range(0)), 'x');
  const std::string path = target(bytes.size());
  prepare(path, bytes);
  for (auto _ : state) {
    if (!write_all(path, bytes, O_TRUNC)) {
      state.SkipWithError("the write failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Plain pass: a new file beside the old one, renamed over it.
void BM_NewAndRename(benchmark::State& state) {
  const std::vector<char> bytes(static_cast<std::size_t>(state.range(0)), 'x');
  const std::string path = target(bytes.size());
  const std::string fresh = path + ".new";
  prepare(path, bytes);
  for (auto _ : state) {
    if (!write_all(fresh, bytes, O_CREAT | O_EXCL) || std::rename(fresh.c_str(), path.c_str()) != 0) {
      state.SkipWithError("the write failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_Replacement)->Arg(4096)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InPlace)->Arg(4096)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewAndRename)->Arg(4096)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(folder(), ignored);
  return 0;
}
