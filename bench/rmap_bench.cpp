// Reciprocal-space mapping speed (Google Benchmark): one 2048 x 2048 image
// transformed into a map of 256 x 256 x 16 voxels that takes in much of the
// image, beside the floor of one plain pass over the same image (its sum).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "series/rmap/image_transform.h"
#include "series/rmap/rmap_run_state.h"
#include "series/rmap/rmap_state.h"

namespace {

constexpr int32_t N = 2048;

// Built on the first call and kept until exit, so both benchmarks read the same pixels.
talvo::IMAGE_RECORD& image() {
  static talvo::IMAGE_RECORD record = [] {
    talvo::IMAGE_RECORD r;
    int32_t status = talvo::STATUS_GOOD;
    IO_IMAGE_ALLOCATE(N, N, false, r, status);
    r.defined = true;
    r.size = r.dim;
    // Region bounds count from 1 and include both ends, so 1 to N takes in every pixel.
    r.roi = {1, 1, N, N};
    std::fill(r.data.begin(), r.data.end(), 1.0f);
    return r;
  }();
  return record;
}

void BM_TransformIntoTheMap(benchmark::State& state) {
  talvo::EXPERIMENT_RECORD e;
  // From the beam centre in the middle of the image to an edge is 1024 * 1.0e-4 = 0.1024, about
  // the sample distance of 0.1, so the edges lie near 46 degrees from the beam.
  e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
  e.sample_distance = 0.1f;
  e.wavelength = 1.0e-10f;
  e.x_beam = e.y_beam = 1024.0f;
  talvo::TVO_RMAP_STATE map;
  map.x = map.y = 256;
  map.z = map.s = 16;
  map.n1 = map.n2 = 256;
  map.n = {0, 0, 1};
  map.g = {0, 0, 0.01f};
  // The first two components are minus half of a1 + a2, and -0.08 is minus half of 16 * 0.01,
  // which ties these values to the dimensions and vectors around them.
  map.c0 = {-0.6f, -0.6f, -0.08f};
  map.a1 = {1.2f, 0, 0};
  map.a2 = {0, 1.2f, 0};
  // 1.44 is 1.2 * 1.2, the squared length of a1 and of a2; change them together.
  map.l1 = map.l2 = 1.44f;
  map.t = 1.0f;
  map.map.assign(static_cast<std::size_t>(map.elements()), 0.0f);
  map.normalisation.assign(map.map.size(), 0.0f);
  const talvo::rmap_angles angles{};
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    TVO_RMAP_TRANSFORM(map, angles, image(), e, 1.0f, status);
    benchmark::DoNotOptimize(map.map.data());
  }
  if (status != talvo::STATUS_GOOD) state.SkipWithError("the transform failed");
}

void BM_PlainPass(benchmark::State& state) {
  const talvo::IMAGE_RECORD& r = image();
  for (auto _ : state) {
    double sum = 0.0;
    for (float v : r.data) sum += v;
    // Without a use of the sum the compiler could drop the whole loop.
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_TransformIntoTheMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

}  // namespace
