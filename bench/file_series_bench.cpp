// File series integration speed (Google Benchmark): a series of 100 16-bit
// TIFF images of 2048 x 2048 integrated with one fixed geometry into 2000
// 2-theta bins through the look-up table, as INTEGRATE of the file series
// menu does it: each image read and converted, integrated, its scan written
// to a file of its own (CURVO) and stored as one row of the result; beside
// the floor of reading and converting the same 100 files alone into the same
// record, and the same reading with each file's size checked against the
// first file's, as the other series read their members. All report images
// per second. The integration runs with one thread and with eight offered;
// under "taskset -c 0" everything runs on one core. The files are written to
// the temporary folder first and removed at the end. The program's own
// messages go to /dev/null; the results go to standard error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "series/fileseries/series_integration_engine.h"
#include "series/fileseries/series_run.h"

namespace {

namespace fs = std::filesystem;
using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

constexpr int32_t N = 2048;
constexpr int32_t IMAGES = 100;
constexpr int32_t BINS = 2000;
constexpr float DISTANCE = 0.2f;
constexpr float OUTER = 0.145f;  // beyond the corners of the image

fs::path folder() {
  static const fs::path dir = fs::temp_directory_path() / "talvo_file_series_bench";
  return dir;
}

talvo::TVO_FILE_SERIES series() {
  talvo::TVO_FILE_SERIES s;
  s.first_file = (folder() / "series_001.tif").string();
  s.last_file = (folder() / "series_100.tif").string();
  s.start = 1;
  s.end = IMAGES;
  s.step = 1;
  s.prefix = (folder() / "series_").string();
  s.num_chars = 3;
  s.extension = ".tif";
  return s;
}

std::string member(int32_t k) {
  int32_t status = talvo::STATUS_GOOD;
  return talvo::series_member_name(series(), k - 1, status);
}

EXPERIMENT_RECORD geometry() {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  e.wavelength_defined = true;
  e.wavelength = 0.7e-10f;
  e.distance_defined = true;
  e.sample_distance = DISTANCE;
  e.beam_centre_defined = true;
  e.x_beam = 1024.3f;
  e.y_beam = 1030.7f;
  e.polarisation = 0.99f;
  return e;
}

// A little-endian baseline TIFF of 16-bit integers in one strip, written
// byte by byte after the published layout.
void write_tiff16(const std::string& path, int32_t k) {
  std::vector<uint8_t> b;
  const auto u16 = [&](uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  const auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  constexpr uint16_t entries = 8;
  constexpr uint32_t data_offset = 8 + 2 + entries * 12 + 4;
  b.reserve(data_offset + 2u * N * N);
  b.push_back('I');
  b.push_back('I');
  u16(42);
  u32(8);
  u16(entries);
  const auto entry = [&](uint32_t tag, uint32_t type, uint32_t value) {
    u16(tag);
    u16(type);
    u32(1);
    if (type == 3) {
      u16(value);
      u16(0);
    } else {
      u32(value);
    }
  };
  entry(256, 3, N);                  // width
  entry(257, 3, N);                  // height
  entry(258, 3, 16);                 // bits per sample
  entry(259, 3, 1);                  // no compression
  entry(262, 3, 1);                  // black is zero
  entry(273, 4, data_offset);        // strip offset
  entry(278, 3, N);                  // rows per strip
  entry(279, 4, 2u * N * N);         // strip bytes
  u32(0);
  for (int32_t y = 0; y < N; ++y)
    for (int32_t x = 0; x < N; ++x) u16(static_cast<uint32_t>((x * 7 + y * 13 + k) % 1000 + 100));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) std::abort();
}

void write_series() {
  fs::create_directories(folder());
  for (int32_t k = 1; k <= IMAGES; ++k) write_tiff16(member(k), k);
}

struct Records {
  IMAGE_RECORD memory;
  EXPERIMENT_RECORD memory_experiment = geometry();
  IMAGE_RECORD corrected;
  IMAGE_RECORD result;
  IMAGE_RECORD scan;
  std::vector<float> weights = std::vector<float>(BINS);
  Records() {
    int32_t status = talvo::STATUS_GOOD;
    IO_IMAGE_ALLOCATE(N, N, false, memory, status);
    IO_IMAGE_ALLOCATE(BINS, IMAGES, false, result, status);
    IO_IMAGE_ALLOCATE(BINS, 1, false, scan, status);
    if (status != talvo::STATUS_GOOD) std::abort();
  }
};

bool read_member(int32_t k, Records& r) {
  int32_t status = talvo::STATUS_GOOD;
  return talvo::series_member_read(talvo::INPUT_OPTIONS_BLOCK{}, member(k), false, r.memory, r.memory_experiment,
                                   status);
}

// Member k read as STATISTICS, PROJECTIONS and the reciprocal-space mapping
// read it: left out unless its file holds an image of the first file's size.
bool read_member_of_first_size(int32_t k, Records& r) {
  int32_t status = talvo::STATUS_GOOD;
  return talvo::series_member_of_size_read(talvo::INPUT_OPTIONS_BLOCK{}, member(k), false, talvo::image_file_size{N, N},
                                           r.memory, r.memory_experiment, status);
}

void images_per_second(benchmark::State& state) {
  state.counters["images_per_second"] =
      benchmark::Counter(static_cast<double>(IMAGES) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

// The floor: each file read and converted into the record, nothing else.
void BM_ReadSeriesAlone(benchmark::State& state) {
  Records r;
  for (auto _ : state) {
    for (int32_t k = 1; k <= IMAGES; ++k)
      if (!read_member(k, r)) std::abort();
    benchmark::DoNotOptimize(r.memory.data.data());
  }
  images_per_second(state);
}
BENCHMARK(BM_ReadSeriesAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same files each read with its size checked against the first file's,
// the record given back its mask at the end of the series.
void BM_ReadSeriesOfTheFirstSize(benchmark::State& state) {
  Records r;
  for (auto _ : state) {
    const talvo::series_mask_kept mask(r.memory);
    for (int32_t k = 1; k <= IMAGES; ++k)
      if (!read_member_of_first_size(k, r)) std::abort();
    benchmark::DoNotOptimize(r.memory.data.data());
  }
  images_per_second(state);
}
BENCHMARK(BM_ReadSeriesOfTheFirstSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The series integrated as the file series menu does it, the scans saved
// (first argument 1) or not (0), on the number of threads the second
// argument offers. The look-up table is built before the timing and
// reused, as it is for a series after its first image.
void BM_IntegrateSeries(benchmark::State& state) {
  talvo::calibration_state().integration_threads = static_cast<int32_t>(state.range(1));
  Records r;
  talvo::SeriesIntegrationInput input;
  input.series = series();
  talvo::series_integration_setup& setup = input.setup;
  setup.geometry = geometry();
  setup.scan_type = 1;
  setup.bins = BINS;
  setup.bin_width = std::atan2(OUTER, DISTANCE) / BINS;
  setup.outer_limit = OUTER;
  setup.use_lut = true;
  input.save_scans = state.range(0) == 1;
  input.format = "CURVO";
  input.scan_extension = "int";
  talvo::SeriesIntegrationDisplay display;
  talvo::SeriesIntegrationResult result;
  EXPERIMENT_RECORD result_experiment;
  int32_t status = talvo::STATUS_GOOD;
  if (!read_member(1, r)) std::abort();
  talvo::integrate_series_image(setup, r.memory, r.scan, r.weights, status);
  for (auto _ : state) {
    if (!read_member(1, r)) std::abort();
    talvo::integrate_file_series(input, display, r.memory, r.memory_experiment, r.corrected, r.result,
                                 result_experiment, result, status);
    if (status != talvo::STATUS_GOOD || result.rows != IMAGES) std::abort();
    benchmark::DoNotOptimize(r.result.data.data());
  }
  images_per_second(state);
}
BENCHMARK(BM_IntegrateSeries)->Args({1, 1})->Args({0, 1})->Args({1, 8})->Args({0, 8})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
