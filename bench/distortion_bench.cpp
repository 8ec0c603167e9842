// Correction of a 2048 x 2048 image for spatial distortion, on one thread,
// beside the floor of one plain pass over the image (every pixel read once)
// measured in the same run:
//   - through a prepared look-up table: the whole fast correction (clearing
//     the output, the pixel loop, the division by 255 and the axis values),
//     and the pixel loop alone;
//   - directly from the spline, by the rectangle method with blocks of 256
//     rows as the interfaces run it, and by the triangle method.
// Each correction runs on an image without a mask (argument 0), on one
// whose mask is in use with nothing masked (1), and on one with masked
// module gaps, a row and a column of 4 pixels every 256 (2).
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
#include "distortion/spatial_correction.h"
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

const talvo::DISTORTION_SPLINE& spline() {
  static const talvo::DISTORTION_SPLINE s = [] {
    const float px[4][4] = {{1.5f, -0.8f, 0.6f, 1.9f}, {-1.1f, 0.7f, -1.6f, 0.3f}, {0.9f, 1.8f, -0.4f, -1.2f},
                            {-0.6f, 0.4f, 1.3f, 0.8f}};
    const float py[4][4] = {{-1.4f, 0.5f, 1.1f, -0.7f}, {0.8f, -1.7f, 0.3f, 1.5f}, {-0.2f, 1.2f, -1.0f, 0.6f},
                            {1.6f, -0.3f, -1.5f, 0.2f}};
    talvo::DISTORTION_SPLINE made;
    made.valid = {0.0f, 0.0f, static_cast<float>(N), static_cast<float>(N)};
    made.x_distortion = surface(px);
    made.y_distortion = surface(py);
    return made;
  }();
  return s;
}

const talvo::DISTORTION_LUT& table() {
  static const talvo::DISTORTION_LUT lut = [] {
    talvo::DISTORTION_LUT t;
    int32_t status = talvo::STATUS_GOOD;
    t.allocate(N, N, status);
    t.defined = {N, N};
    TVO_SDLUT(spline(), N, N, image().XAXIS, image().YAXIS, t, status);
    if (status != talvo::STATUS_GOOD || !t.defined_flag) std::abort();
    return t;
  }();
  return lut;
}

// The image with the mask of the benchmark's argument: none (0), in use
// and clear (1), or the module gaps masked (2).
IMAGE_RECORD& masked_image(int64_t kind) {
  IMAGE_RECORD& im = image();
  im.mask_defined = kind != 0;
  if (kind == 0) return im;
  im.mask.assign(im.data.size(), 0);
  if (kind == 2)
    for (int32_t y = 1; y <= N; ++y)
      for (int32_t x = 1; x <= N; ++x)
        if (x % 256 < 4 || y % 256 < 4) im.mask[im.index(x, y)] = 1;
  return im;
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
  IMAGE_RECORD& im = masked_image(state.range(0));
  for (auto _ : state) {
    int32_t status = talvo::STATUS_GOOD;
    TVO_CORR_FAST(true, lut, im, memory, status);
    if (status != talvo::STATUS_GOOD) std::abort();
    benchmark::DoNotOptimize(memory.data.data());
  }
}
BENCHMARK(BM_FastCorrection)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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

// The block-row count's sign chooses the method: 256 rectangles, -256
// triangles.
void BM_SplineCorrection(benchmark::State& state) {
  IMAGE_RECORD memory = new_image();
  IMAGE_RECORD& im = masked_image(state.range(1));
  for (auto _ : state) {
    int32_t status = talvo::STATUS_GOOD;
    int32_t block_rows = static_cast<int32_t>(state.range(0));
    TVO_CORR_SPATIAL(true, spline(), block_rows, im, memory, status);
    if (status != talvo::STATUS_GOOD) std::abort();
    benchmark::DoNotOptimize(memory.data.data());
  }
}
BENCHMARK(BM_SplineCorrection)
    ->ArgsProduct({{256, -256}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
