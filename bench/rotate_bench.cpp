// Rotation of a 2048 x 2048 image by a general angle (triangle re-binning),
// beside the floor of one plain pass over the image (every input pixel read
// once and added to the output) measured in the same run:
//   - the whole rotation (clearing the output, re-binning every pixel's two
//     triangles), its output rows shared between the machine's cores (at
//     most 8);
//   - the same work on one thread.
// Angles of 7 and 30 degrees about the middle of the image.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/rotate.h"
#include "maths/arrays/rotate_bands.h"

namespace {

using talvo::DIM_RECORD;
using talvo::REGION_RECORD;

constexpr int32_t N = 2048;
const DIM_RECORD kDim{N, N};
const REGION_RECORD kAll{1, 1, N, N};
constexpr std::size_t kCount = static_cast<std::size_t>(N) * N;
constexpr float kCentre = N / 2.0f;

struct Images {
  std::vector<float> in, out;
  Images() : in(kCount), out(kCount) {
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> v(1.0f, 100.0f);
    for (float& f : in) f = v(gen);
  }
};

Images& images() {
  static Images im;
  return im;
}

float radians(const benchmark::State& state) {
  return static_cast<float>(state.range(0)) * std::numbers::pi_v<float> / 180.0f;
}

void BM_PlainPass(benchmark::State& state) {
  Images& im = images();
  for (auto _ : state) {
    const float* in = im.in.data();
    float* out = im.out.data();
    for (std::size_t k = 0; k < kCount; ++k) out[k] += in[k];
    benchmark::ClobberMemory();
  }
}

// Argument: the angle in degrees.
void BM_RotateAllThreads(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  const float angle = radians(state);
  for (auto _ : state) {
    MA_2DROTATE(kDim, kAll, im.in.data(), kCentre, kCentre, angle, 0.0f, 0.0f, 1.0f, 1.0f, kDim, kAll,
                im.out.data(), status);
    benchmark::ClobberMemory();
  }
  if (status != talvo::STATUS_GOOD) state.SkipWithError("rotation failed");
}

// The work of MA_2DROTATE with all output rows in one band on this thread.
void BM_RotateOneThread(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  const float angle = radians(state);
  const talvo::MovingMap m{kCentre, kCentre, 0.0f, 0.0f, 1.0f, std::sin(angle), std::cos(angle)};
  const talvo::InputView<float> view(im.in.data(), kDim, kAll, im.out.data(), kCount);
  for (auto _ : state) {
    MA_RVALUE(kDim, kAll, 0.0f, im.out.data(), status);
    const talvo::TriangleRotation rotation(view, kAll, m, kDim, kAll, im.out.data());
    rotation.fill_rows(1, N);
    benchmark::ClobberMemory();
  }
  if (status != talvo::STATUS_GOOD) state.SkipWithError("clearing failed");
}

}  // namespace

BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateAllThreads)->Arg(7)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RotateOneThread)->Arg(7)->Arg(30)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
