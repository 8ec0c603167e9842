// The peak search (Google Benchmark) over frames of 2048 x 2048 and
// 4096 x 4096 whole counts with a thousand spots, with the default settings
// (31 x 31 statistics windows), beside the floor of one plain pass over the
// same frame measured in the same run, with the program's own allocator of
// large blocks. The counter peak_memory_per_image is the most memory the
// process held during the searches (its resident high-water mark, reset
// before them), the frame included, over the size of the frame's data. The
// program's own messages go to /dev/null; the results go to standard error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "fitting/peaks/peak_search.h"

namespace {

using talvo::IMAGE_RECORD;

// Background counts about 100 and 1000 Gaussian spots of 300 ... 30000
// counts, every pixel a whole count.
// One frame is kept at a time, so that the heap holds only the frame being
// searched.
const IMAGE_RECORD& frame(int32_t n) {
  static IMAGE_RECORD r;
  if (r.defined && r.dim.x == n) return r;
  r = IMAGE_RECORD{};
  int32_t status = talvo::STATUS_GOOD;
  IO_IMAGE_ALLOCATE(n, n, false, r, status);
  if (status != talvo::STATUS_GOOD) std::abort();
  r.defined = true;
  r.size = talvo::DIM_RECORD{n, n};
  r.roi = talvo::REGION_RECORD{1, 1, n, n};
  uint32_t seed = 99u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  std::vector<double> values(r.data.size());
  for (double& v : values) v = 90.0 + static_cast<double>(next() % 21u);
  for (int k = 0; k < 1000; ++k) {
    const double xc = 20.0 + static_cast<double>(next() % static_cast<uint32_t>(n - 40));
    const double yc = 20.0 + static_cast<double>(next() % static_cast<uint32_t>(n - 40));
    const double height = 300.0 + static_cast<double>(next() % 29700u);
    for (int32_t y = static_cast<int32_t>(yc) - 8; y <= static_cast<int32_t>(yc) + 8; ++y)
      for (int32_t x = static_cast<int32_t>(xc) - 8; x <= static_cast<int32_t>(xc) + 8; ++x) {
        const double dx = x - 0.5 - xc, dy = y - 0.5 - yc;
        values[r.index(x, y)] += height * std::exp(-(dx * dx + dy * dy) / 4.5);
      }
  }
  for (std::size_t i = 0; i < values.size(); ++i) r.data[i] = static_cast<float>(std::floor(values[i]));
  return r;
}

// The resident high-water mark of the process in bytes, and its reset to
// what the process holds now.
double resident_peak() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
  return 0.0;
}

void reset_resident_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_PlainPass(benchmark::State& state) {
  const IMAGE_RECORD& im = frame(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    float sum = 0.0f;
    for (float v : im.data) sum += v;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainPass)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_PeakSearch(benchmark::State& state) {
  const IMAGE_RECORD& im = frame(static_cast<int32_t>(state.range(0)));
  talvo::EXPERIMENT_RECORD experiment;
  const talvo::TVO_PEAK_SEARCH_CONTROL control;
  std::vector<talvo::TVO_PEAK_RECORD> peaks(20000);
  int32_t number = 0;
  reset_resident_peak();
  for (auto _ : state) {
    int32_t status = talvo::STATUS_GOOD, saturated = 0, bad = 0;
    bool full = false;
    number = 0;
    TVO_PEAKSEARCH2(experiment, control, im, static_cast<int32_t>(peaks.size()), number, full, saturated, bad,
                    peaks.data(), status);
    if (status != talvo::STATUS_GOOD) {
      state.SkipWithError("the peak search failed");
      break;
    }
    benchmark::DoNotOptimize(peaks.data());
  }
  state.counters["peaks"] = number;
  state.counters["peak_memory_per_image"] =
      resident_peak() / (4.0 * static_cast<double>(im.data.size()));
}
BENCHMARK(BM_PeakSearch)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
