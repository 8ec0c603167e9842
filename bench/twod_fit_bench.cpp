// Fit of a 7-parameter model (a rotated Gaussian peak on a constant
// background) to a 256 x 256 region with noise, from a start some way off.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "dialogue/console/messages.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "fitting/twod/features.h"
#include "fitting/twod/lsq_fit.h"

using namespace talvo;

namespace {

// Both axes hold pixel centres: the first pixel is at 0.5 and the last at 255.5, within the limits
// 0 to 256 given to the model block.
IMAGE_RECORD image_256() {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(256, 256, false, image, status);
  for (int32_t i = 0; i < 256; ++i) {
    image.XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
    image.YAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
  }
  image.size = DIM_RECORD{256, 256};
  image.roi = REGION_RECORD{1, 1, 256, 256};
  image.defined = true;
  return image;
}

// Appends one parameter to the parallel arrays at the slot p.count gives, so the order of the
// calls fixes which slot each parameter has.
void add(TVO_2DFIT_PARAMETER_ARRAYS& p, int32_t number, int32_t type, int32_t feature, float value, float scale) {
  const auto k = static_cast<std::size_t>(p.count++);
  p.values[k] = value;
  p.codes[k] = fit_code(0, number, type, feature);
  p.scales[k] = scale;
}

// Makes the data from known parameters plus noise, then times fits that begin from other values.
void BM_Fit7ParameterPeak256(benchmark::State& state) {
  EXPERIMENT_RECORD e;
  TVO_2DFIT_MODEL_BLOCK block{2, 0, 0, 0.0f, 0.0f, 256.0f, 256.0f};
  TVO_2DFIT_PARAMETER_ARRAYS truth;
  add(truth, 1, TWOD_SURFACE, 1, 40.0f, 1.0f);
  const float peak[6] = {128.3f, 120.7f, 500.0f, 6.0f, 4.0f, 0.5f};
  const float scales[6] = {1.0f, 1.0f, 11.0f, 1.0f, 1.0f, 0.17477f};
  // Numbering starts again at 1 for the second feature: the background is in slot 0 and the six
  // peak parameters follow in slots 1 to 6, the order that start must keep.
  for (int32_t k = 0; k < 6; ++k) add(truth, k + 1, TWOD_GAUSSIAN, 2, peak[k], scales[k]);
  IMAGE_RECORD data = image_256();
  IMAGE_RECORD memory = image_256();
  int32_t status = STATUS_GOOD;
  TVO_2DFIT_FEATURE_STORE store;
  for (int32_t f = 1; f <= 2; ++f)
    TVO_FEATURE(e, f, TWOD_MAX_PARAMETERS, truth.values.data(), truth.codes.data(), truth.count, 256, 256, data.roi,
                block, data.XAXIS.data(), data.YAXIS.data(), store, data.data.data(), status);
  // The fixed seed gives the same noise in every run, so timings compare fits to the same data;
  // its deviation of 3 is small beside the peak's 500.
  std::mt19937 random(3);
  std::normal_distribution<float> noise(0.0f, 3.0f);
  for (float& v : data.data) v += noise(random);
  const float start[7] = {30.0f, 129.5f, 119.5f, 350.0f, 7.0f, 5.0f, 0.3f};
  int32_t calls = 0;
  for (auto _ : state) {
    // A new copy for each iteration keeps the codes, scales and count of truth while all seven
    // values are replaced; reusing the fitted values would time a fit that starts at its own
    // answer.
    TVO_2DFIT_PARAMETER_ARRAYS p = truth;
    for (int32_t k = 0; k < 7; ++k) p.values[static_cast<std::size_t>(k)] = start[k];
    TVO_2DFIT_DERIVED_RESULTS results;
    status = STATUS_GOOD;
    TVO_LSQTALVO(e, data, false, 11.5f, block, p, results, calls, memory, status);
    if (status != STATUS_GOOD) state.SkipWithError("fit failed");
    benchmark::DoNotOptimize(p.values.data());
  }
  // Read once after the loop, so it shows what calls holds after the last fit.
  state.counters["evaluations"] = calls;
}
BENCHMARK(BM_Fit7ParameterPeak256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
