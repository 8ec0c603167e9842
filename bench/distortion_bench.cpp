// Correction of a 2048 x 2048 image for spatial distortion through a
// prepared look-up table, on one thread, beside the floor of one plain pass
// over the image (every pixel read once) measured in the same run:
//   - the whole fast correction (clearing the output, the pixel loop, the
//     division by 255 and the axis values);
//   - the pixel loop alone.
// The table is built once from a smooth spline of about two pixels of
// distortion. The program's own messages go to /dev/null; the results go
// to standard error.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "distortion/distortion_types.h"
#include "distortion/lut_build.h"
#include "distortion/lut_correction.h"
#include "distortion/spatial_workers.h"

namespace {

using talvo::IMAGE_RECORD;

constexpr int32_t N = 2048;

IMAGE_RECORD new_image() {
  IMAGE_RECORD r;
  int32_t status = talvo::STATUS_GOOD;
  IO_IMAGE_ALLOCATE(N, N, false, r, status);
  for (int32_t i = 1; i <= N; ++i) {
    r.XAXIS[i - 1] = static_cast<float>(i) - 0.5f;
    r.YAXIS[i - 1] = static_cast<float>(i) - 0.5f;
  }
  r.defined = true;
  r.size = talvo::DIM_RECORD{N, N};
  r.roi = talvo::REGION_RECORD{1, 1, N, N};
  r.overload_value = 1.0e30f;
  return r;
}

IMAGE_RECORD& image() {
  static IMAGE_RECORD record = [] {
    IMAGE_RECORD r = new_image();
    for (int32_t y = 1; y <= N; ++y)
      for (int32_t x = 1; x <= N; ++x) r.data[r.index(x, y)] = static_cast<float>((x * 7 + y * 13) % 1000);
    return r;
  }();
  return record;
}

// One cubic patch over the image for each surface.
talvo::SPLINE_SURFACE_VALUES surface(const float control[4][4]) {
  talvo::SPLINE_SURFACE_VALUES s;
  s.nx = s.ny = 8;
  s.x_knots = {0, 0, 0, 0, N, N, N, N};
  s.y_knots = s.x_knots;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) s.coefficients.push_back(control[i][j]);
  return s;
}

const talvo::DISTORTION_LUT& table() {
  static const talvo::DISTORTION_LUT lut = [] {
    const float px[4][4] = {{1.5f, -0.8f, 0.6f, 1.9f}, {-1.1f, 0.7f, -1.6f, 0.3f}, {0.9f, 1.8f, -0.4f, -1.2f},
                            {-0.6f, 0.4f, 1.3f, 0.8f}};
    const float py[4][4] = {{-1.4f, 0.5f, 1.1f, -0.7f}, {0.8f, -1.7f, 0.3f, 1.5f}, {-0.2f, 1.2f, -1.0f, 0.6f},
                            {1.6f, -0.3f, -1.5f, 0.2f}};
    talvo::DISTORTION_SPLINE spline;
    spline.valid = {0.0f, 0.0f, static_cast<float>(N), static_cast<float>(N)};
    spline.x_distortion = surface(px);
    spline.y_distortion = surface(py);
    talvo::DISTORTION_LUT t;
    int32_t status = talvo::STATUS_GOOD;
    t.allocate(N, N, status);
    t.defined = {N, N};
    TVO_SDLUT(spline, N, N, image().XAXIS, image().YAXIS, t, status);
    if (status != talvo::STATUS_GOOD || !t.defined_flag) std::abort();
    return t;
  }();
  return lut;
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

void BM_FastCorrection(benchmark::State& state) {
  const talvo::DISTORTION_LUT& lut = table();
  IMAGE_RECORD memory = new_image();
  for (auto _ : state) {
    int32_t status = talvo::STATUS_GOOD;
    TVO_CORR_FAST(true, lut, image(), memory, status);
    if (status != talvo::STATUS_GOOD) std::abort();
    benchmark::DoNotOptimize(memory.data.data());
  }
}
BENCHMARK(BM_FastCorrection)->Unit(benchmark::kMillisecond);

void BM_FastCorrectionPixelLoop(benchmark::State& state) {
  const talvo::DISTORTION_LUT& lut = table();
  IMAGE_RECORD memory = new_image();
  const IMAGE_RECORD& im = image();
  for (auto _ : state) {
    TVO_CORR_FAST_ROWS(N, N, lut.x_shift.data(), lut.y_shift.data(), lut.fractions.data(), im.overload_value, N, N,
                       im.roi, im.data.data(), memory.roi, memory.data.data());
    benchmark::DoNotOptimize(memory.data.data());
  }
}
BENCHMARK(BM_FastCorrectionPixelLoop)->Unit(benchmark::kMillisecond);

}  // namespace
