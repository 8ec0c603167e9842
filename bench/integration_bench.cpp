// Integration speed (Google Benchmark): a 2048 x 2048 image into 2000 2-theta
// bins over the full circle, beside the floor of one plain pass over the
// image (every pixel read once) measured in the same run, and beside the
// floor of a pass over the image and the table together on one and on
// eight threads:
//   - building the look-up table and integrating, from a new geometry at
//     every iteration, on one thread and on every processor;
//   - integrating again with the table reused, on one thread and on eight,
//     each giving the bits of the scan of one thread;
//   - the direct re-binning, which keeps nothing between calls.
// The table's size a pixel is reported beside the floor and the reuse.
// The program's own messages go to /dev/null; the results go to standard
// error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_direct.h"
#include "calibration/integration/integration_lut.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"

namespace {

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

constexpr int32_t N = 2048;
constexpr int32_t BINS = 2000;

const IMAGE_RECORD& image() {
  static const IMAGE_RECORD record = [] {
    IMAGE_RECORD r;
    int32_t status = talvo::STATUS_GOOD;
    IO_IMAGE_ALLOCATE(N, N, false, r, status);
    for (int32_t y = 1; y <= N; ++y)
      for (int32_t x = 1; x <= N; ++x) r.data[r.index(x, y)] = static_cast<float>((x * 7 + y * 13) % 1000);
    r.defined = true;
    r.size = talvo::DIM_RECORD{N, N};
    r.roi = talvo::REGION_RECORD{1, 1, N, N};
    return r;
  }();
  return record;
}

EXPERIMENT_RECORD experiment(float x_beam) {
  EXPERIMENT_RECORD e;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  e.wavelength = 0.7e-10f;
  e.sample_distance = 0.2f;
  e.x_beam = x_beam;
  e.y_beam = 1030.7f;
  e.tilt_plane_rotation = 0.5f;
  e.tilt_angle = 0.02f;
  e.polarisation = 0.99f;
  return e;
}

struct Scan {
  IMAGE_RECORD memory;
  std::vector<float> weights;
  EXPERIMENT_RECORD memory_experiment;
  float start = 0.0f;
  Scan() : weights(BINS) {
    int32_t status = talvo::STATUS_GOOD;
    IO_IMAGE_ALLOCATE(BINS, 1, false, memory, status);
  }
};

constexpr float OUTER = 0.145f;  // beyond the corners of the image

void run(bool table, const EXPERIMENT_RECORD& e, Scan& s) {
  int32_t status = talvo::STATUS_GOOD;
  auto call = table ? TVO_CAL_LUT_CAKE : TVO_CAL2_CAKE;
  s.memory_experiment.x_pixel_size = (std::atan2(OUTER, 0.2f)) / BINS;
  call(image(), false, talvo::SCAN_2THETA, 20.0f, e, 0.0f, 360.0f, 0.0f, OUTER, BINS, 1, 1, false, BINS, 1,
       s.start, s.weights, s.memory, s.memory_experiment, status);
  if (status != talvo::STATUS_GOOD) std::abort();
}

void BM_PlainPass(benchmark::State& state) {
  const IMAGE_RECORD& im = image();
  for (auto _ : state) {
    float sum = 0.0f;
    for (float v : im.data) sum += v;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

// The bytes the table holds: the memory of its parts' runs, entries and
// factors, and of the pixels shared one bin at a time.
double table_bytes(const talvo::INTEGRATION_LUT& lut) {
  std::size_t bytes = lut.general.capacity() * sizeof(talvo::LUT_GENERAL) + lut.group_bin.size() * sizeof(int32_t) +
                      lut.parts.size() * sizeof(talvo::LUT_PART);
  for (const talvo::LUT_PART& p : lut.parts)
    bytes += p.runs.capacity() * sizeof(talvo::LUT_RUN) + p.entries.capacity() * sizeof(talvo::LUT_ENTRY) +
             p.polarisation.capacity() * sizeof(float);
  return static_cast<double>(bytes);
}

// The floor of applying a built table: one plain pass over the image and the
// table together (every byte read once), the image split by rows and the
// table's parts dealt out over the given number of threads. The table's
// size a pixel is reported beside it.
void BM_PlainPassImageAndTable(benchmark::State& state) {
  const auto threads = static_cast<std::size_t>(state.range(0));
  // The table of eight threads, whose parts the pass shares out.
  talvo::calibration_state().integration_threads = 8;
  talvo::calibration_state().integration_lut = talvo::INTEGRATION_LUT{};
  Scan s;
  run(true, experiment(1024.3f), s);
  const talvo::INTEGRATION_LUT& lut = talvo::calibration_state().integration_lut;
  const IMAGE_RECORD& im = image();
  const std::size_t pixels = im.data.size();
  std::vector<uint32_t> sums(threads);
  // The bits of every value, combined by exclusive or: a reduction the
  // compiler vectorises, so that the pass waits only on memory.
  // The table's parts split by their bytes, beside the image split by rows.
  std::vector<std::pair<const uint32_t*, std::size_t>> words;
  for (const talvo::LUT_PART& p : lut.parts)
    words.emplace_back(reinterpret_cast<const uint32_t*>(p.entries.data()),
                       p.entries.size() * sizeof(talvo::LUT_ENTRY) / sizeof(uint32_t));
  auto pass = [&](std::size_t t) {
    const std::size_t first = pixels * t / threads;
    const std::size_t last = pixels * (t + 1) / threads;
    const auto* data = reinterpret_cast<const uint32_t*>(im.data.data());
    uint32_t bits = 0;
    for (std::size_t i = first; i < last; ++i) bits ^= data[i];
    for (std::size_t k = t; k < words.size(); k += threads)
      for (std::size_t i = 0; i < words[k].second; ++i) bits ^= words[k].first[i];
    sums[t] = bits;
  };
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(pass, t);
    pass(0);
    for (std::thread& w : workers) w.join();
    benchmark::DoNotOptimize(sums.data());
  }
  state.counters["table_bytes_a_pixel"] = table_bytes(lut) / static_cast<double>(pixels);
}
BENCHMARK(BM_PlainPassImageAndTable)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: threads that build the table (0: one per processor). Every
// iteration builds a table for a new beam centre, and fails the case if it
// finds the table already built; the centres go on from one run of the case
// to the next, so that no run finds the table its first geometry needs left
// by the one before.
void BM_TableBuildAndIntegrate(benchmark::State& state) {
  static float x_beam = 1024.3f;
  talvo::calibration_state().integration_threads = static_cast<int32_t>(state.range(0));
  const talvo::INTEGRATION_LUT& lut = talvo::calibration_state().integration_lut;
  Scan s;
  // The table's memory is had once for the run; a build before the timing
  // keeps that first allocation out of the first iteration.
  x_beam += 0.001f;
  run(true, experiment(x_beam), s);
  for (auto _ : state) {
    x_beam += 0.001f;
    const EXPERIMENT_RECORD e = experiment(x_beam);
    if (lut.built && lut.experiment.x_beam == e.x_beam) {
      state.SkipWithError("the table of a new geometry was found already built");
      break;
    }
    run(true, e, s);
    // Only a build records the new geometry with the table.
    if (!lut.built || lut.experiment.x_beam != e.x_beam) {
      state.SkipWithError("no table was built for the new geometry");
      break;
    }
    benchmark::DoNotOptimize(s.memory.data.data());
  }
}
BENCHMARK(BM_TableBuildAndIntegrate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Argument: threads that build and apply the table. Every run must give
// the bits of the scan of the table built and applied on one thread.
const std::vector<float>& one_thread_scan() {
  static const std::vector<float> scan = [] {
    talvo::calibration_state().integration_threads = 1;
    talvo::calibration_state().integration_lut = talvo::INTEGRATION_LUT{};
    Scan s;
    run(true, experiment(1024.3f), s);
    return std::vector<float>(s.memory.data.begin(), s.memory.data.begin() + BINS);
  }();
  return scan;
}

void BM_TableReused(benchmark::State& state) {
  const std::vector<float>& one_thread = one_thread_scan();
  const auto threads = static_cast<int32_t>(state.range(0));
  talvo::calibration_state().integration_threads = threads;
  talvo::calibration_state().integration_lut = talvo::INTEGRATION_LUT{};
  Scan s;
  const EXPERIMENT_RECORD e = experiment(1024.3f);
  run(true, e, s);
  for (auto _ : state) {
    run(true, e, s);
    benchmark::DoNotOptimize(s.memory.data.data());
  }
  if (std::memcmp(s.memory.data.data(), one_thread.data(), BINS * sizeof(float)) != 0)
    state.SkipWithError("the scan differs from the one of the table on one thread");
  state.counters["table_bytes_a_pixel"] =
      table_bytes(talvo::calibration_state().integration_lut) / static_cast<double>(image().data.size());
}
BENCHMARK(BM_TableReused)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Direct(benchmark::State& state) {
  Scan s;
  const EXPERIMENT_RECORD e = experiment(1024.3f);
  for (auto _ : state) {
    run(false, e, s);
    benchmark::DoNotOptimize(s.memory.data.data());
  }
}
BENCHMARK(BM_Direct)->Unit(benchmark::kMillisecond);

}  // namespace
