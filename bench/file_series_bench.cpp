// File series integration speed (Google Benchmark): a series of 100 native
// images of 2048 x 2048 integrated one after the other with one fixed
// geometry into 2000 2-theta bins, each image read into the same record and
// its scan stored as one row of a result, as the series integration does;
// beside the floor of reading the same 100 files alone into the same record.
// Both report images per second. The files are written to the temporary
// folder first and removed at the end. The program's own messages go to
// /dev/null; the results go to standard error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "dialogue/stdin_reader.h"
#include "fileio/native/native_format.h"
#include "maths/arrays/copy_move.h"
#include "series/fileseries/series_integration_core.h"
#include "series/fileseries/series_run.h"

namespace {

namespace fs = std::filesystem;
using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

constexpr int32_t N = 2048;
constexpr int32_t IMAGES = 100;
constexpr int32_t BINS = 2000;
constexpr float OUTER = 0.145f;  // beyond the corners of the image

fs::path folder() {
  static const fs::path dir = fs::temp_directory_path() / "talvo_file_series_bench";
  return dir;
}

std::string member(int32_t k) {
  char name[32];
  std::snprintf(name, sizeof name, "series_%03d.tvo", k);
  return (folder() / name).string();
}

EXPERIMENT_RECORD geometry() {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  e.wavelength_defined = true;
  e.wavelength = 0.7e-10f;
  e.distance_defined = true;
  e.sample_distance = 0.2f;
  e.beam_centre_defined = true;
  e.x_beam = 1024.3f;
  e.y_beam = 1030.7f;
  e.polarisation = 0.99f;
  return e;
}

// The series written through the program's native writer, which asks the
// name on standard input.
void write_series() {
  fs::create_directories(folder());
  IMAGE_RECORD image;
  int32_t status = talvo::STATUS_GOOD;
  IO_IMAGE_ALLOCATE(N, N, false, image, status);
  image.defined = true;
  image.size = talvo::DIM_RECORD{N, N};
  image.roi = talvo::REGION_RECORD{1, 1, N, N};
  for (int32_t k = 1; k <= IMAGES; ++k) {
    for (int32_t y = 1; y <= N; ++y)
      for (int32_t x = 1; x <= N; ++x) image.data[image.index(x, y)] = static_cast<float>((x * 7 + y * 13 + k) % 1000);
    std::istringstream name(member(k) + "\n");
    talvo::stdin_substitute(&name);
    int32_t rc = 0;
    FIO_OUT_TALVO(false, "", image, geometry(), rc, status);
    talvo::stdin_substitute(nullptr);
    if (rc != 0 || status != talvo::STATUS_GOOD) std::abort();
  }
}

struct Records {
  IMAGE_RECORD memory;
  EXPERIMENT_RECORD memory_experiment;
  IMAGE_RECORD result;
  IMAGE_RECORD scan;
  std::vector<float> weights = std::vector<float>(BINS);
  Records() {
    int32_t status = talvo::STATUS_GOOD;
    IO_IMAGE_ALLOCATE(N, N, false, memory, status);
    IO_IMAGE_ALLOCATE(BINS, IMAGES, false, result, status);
    IO_IMAGE_ALLOCATE(BINS, 1, false, scan, status);
  }
};

bool read_member(int32_t k, Records& r) {
  int32_t status = talvo::STATUS_GOOD;
  return talvo::series_member_read(talvo::INPUT_OPTIONS_BLOCK{}, member(k), false, r.memory, r.memory_experiment,
                                   status);
}

void BM_ReadSeriesAlone(benchmark::State& state) {
  Records r;
  for (auto _ : state) {
    for (int32_t k = 1; k <= IMAGES; ++k)
      if (!read_member(k, r)) std::abort();
    benchmark::DoNotOptimize(r.memory.data.data());
  }
  state.counters["images_per_second"] =
      benchmark::Counter(static_cast<double>(IMAGES) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadSeriesAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Argument: the look-up table (1) or the direct re-binning (0).
void BM_IntegrateSeries(benchmark::State& state) {
  talvo::calibration_state().integration_threads = 0;
  Records r;
  talvo::series_integration_setup setup;
  setup.geometry = geometry();
  setup.scan_type = 1;
  setup.bins = BINS;
  setup.outer_limit = OUTER;
  setup.use_lut = state.range(0) == 1;
  talvo::series_integration_progress progress;
  for (auto _ : state) {
    for (int32_t k = 1; k <= IMAGES; ++k) {
      if (!read_member(k, r)) std::abort();
      int32_t status = talvo::STATUS_GOOD;
      talvo::correct_series_image(setup, k == 1, r.memory, progress, status);
      talvo::integrate_series_image(setup, r.memory, r.scan, r.weights, status);
      talvo::REGION_RECORD to{1, k, BINS, k};
      MA_RMOVE(r.scan.dim, r.scan.roi, r.scan.data.data(), r.result.dim, to, r.result.data.data(), status);
      if (status != talvo::STATUS_GOOD) std::abort();
    }
    benchmark::DoNotOptimize(r.result.data.data());
  }
  state.counters["images_per_second"] =
      benchmark::Counter(static_cast<double>(IMAGES) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IntegrateSeries)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  write_series();
  benchmark::ConsoleReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(folder(), ignored);
  return 0;
}
