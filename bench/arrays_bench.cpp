// Timings of the array library on 2048 x 2048 images, with a plain memory
// copy of one image as the yardstick. Run single-threaded, except the
// rotation by 7 degrees, which shares its output rows between the cores
// (rotate_bench times it on one thread and on all).
#include <benchmark/benchmark.h>

#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "dialogue/status.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/box_smooth.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/rebin.h"
#include "maths/arrays/rotate.h"
#include "maths/arrays/rotate90.h"
#include "maths/arrays/translate.h"

namespace {

using talvo::DIM_RECORD;
using talvo::REGION_RECORD;

// An image has 2048 * 2048 = 4,194,304 elements, so as floats it takes 16,777,216 bytes (16 MiB).
constexpr int32_t N = 2048;
const DIM_RECORD kDim{N, N};
// Limits count from 1 and include both ends, so {1, 1, N, N} is the whole image.
const REGION_RECORD kAll{1, 1, N, N};
// The cast comes before the product, so that the multiplication is done in std::size_t and not in
// int32_t.
constexpr std::size_t kCount = static_cast<std::size_t>(N) * N;

struct Images {
  std::vector<float> a, b, out;
  std::vector<uint8_t> mask;
  // The fixed seed repeats the same draws from run to run. Values start at 1, which keeps zeros
  // out of b, an operand of BM_MaskedDivide.
  Images() : a(kCount), b(kCount), out(kCount), mask(kCount) {
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> v(1.0f, 100.0f);
    for (std::size_t k = 0; k < kCount; ++k) {
      a[k] = v(gen);
      b[k] = v(gen);
      // Masks 246,724 elements, one in 17. As 2048 = 17 * 120 + 8, the pattern shifts from row to
      // row: element 0 of the first row is masked, but element 9 of the second (k = 2057 = 17 *
      // 121).
      mask[k] = (k % 17 == 0) ? 0xFF : 0;
    }
  }
};

// Built on the first call, then shared: whatever a benchmark writes into these arrays is still
// there for those that run after it.
Images& images() {
  static Images im;
  return im;
}

// Call it after the timed loop, when the iteration count is final. Callers pass the size of one
// float image however many arrays their routine touches, so the rates compare directly with
// BM_Memcpy.
void set_bytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_Memcpy(benchmark::State& state) {
  Images& im = images();
  for (auto _ : state) {
    std::memcpy(im.out.data(), im.a.data(), kCount * sizeof(float));
    // Makes the compiler take memory as read and changed here, so that it cannot drop the writes
    // as dead stores.
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_Add(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    MA_RADD(kDim, kAll, im.a.data(), kDim, im.b.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_Multiply(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  // Allocated and filled before the loop, so neither is timed. A product with 1.0 equals the other
  // operand exactly.
  std::vector<float> ones(kCount, 1.0f);
  for (auto _ : state) {
    MA_RMULTIPLY(kDim, kAll, ones.data(), kDim, im.b.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

// Masked multiply: the variance of a product over the unmasked elements.
void BM_MaskedVarianceMultiply(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  std::vector<float> var(kCount, 1.0f);
  for (auto _ : state) {
    // The array a is passed twice, so the call works on three float images and the mask, while the
    // rate counts one float image.
    MA_MRVARMULT(kDim, kDim, kAll, im.a.data(), im.a.data(), im.mask.data(), im.b.data(), var.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_MaskedDivide(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  std::vector<float> ones(kCount, 1.0f);
  for (auto _ : state) {
    MA_MRDIVIDE(kDim, kAll, ones.data(), im.mask.data(), kDim, im.b.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_Copy(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  // Declared outside the loop, so what one call leaves here goes into the next; BM_RebinBy2 and
  // BM_ScaleBy1_5 set theirs afresh for each call.
  REGION_RECORD o_region;
  for (auto _ : state) {
    MA_RCOPY(kDim, kAll, im.a.data(), kDim, o_region, im.out.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_RebinBy2(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    // Set again in each iteration, so that every call starts from the same region. Binning by 2
    // makes 1024 x 1024 pixels, yet the rate counts the full input.
    REGION_RECORD o_region{1, 1, 0, 0};
    MA_RREBIN(kDim, kAll, im.a.data(), 2, 2, false, kDim, o_region, im.out.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_QuarterTurn(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    // A quarter turn about the middle, 1024 = 2048 / 2, maps the square onto itself, so kDim and
    // kAll fit the output too.
    MA_2DROTATE90(kDim, kAll, im.a.data(), 1024.0f, 1024.0f, std::numbers::pi_v<float> / 2, 0.0f, 0.0f, 1.0f, 1.0f,
                  kDim, kAll, im.out.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_Rotate7Degrees(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    // The angle is in radians, about 0.122. Unlike the quarter turn, this carries the corners
    // outside the square: one at (1024, 1024) from the middle goes to about 1141 along one axis.
    MA_2DTRANSFORM(kDim, kAll, im.a.data(), 1024.0f, 1024.0f, 7.0f * std::numbers::pi_v<float> / 180.0f, 0.0f, 0.0f,
                   1.0f, 1.0f, kDim, kAll, im.out.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_TranslateFractional(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    // Both shifts have a fractional part, so an output pixel away from the edges overlaps four
    // input pixels; in BM_TranslateWhole it falls on exactly one.
    MA_2DTRANSLATE(kDim, kAll, im.a.data(), 3.3f, -2.6f, 1.0f, 1.0f, kDim, kAll, im.out.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_TranslateWhole(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    MA_2DTRANSLATE(kDim, kAll, im.a.data(), 3.0f, -2.0f, 1.0f, 1.0f, kDim, kAll, im.out.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

void BM_ScaleBy1_5(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    REGION_RECORD o_region = kAll;
    // The factors passed are reciprocals, 1 / 1.5 = 0.667.
    MA_RSCALE(kDim, kAll, im.a.data(), 1.0f / 1.5f, 1.0f / 1.5f, 0.0f, 0.0f, kDim, o_region, im.out.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

// Argument: the box size; the sums averaged.
void BM_BoxSmooth(benchmark::State& state) {
  Images& im = images();
  int32_t status = talvo::STATUS_GOOD;
  // The box holds 9 pixels for 3 and 121 for 11, so comparing the two times shows how far the cost
  // follows the box's area.
  const auto w = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    MA_TOPHATCON(kDim, kAll, im.a.data(), w, w, true, kDim, im.out.data(), status);
    benchmark::ClobberMemory();
  }
  set_bytes(state, kCount * sizeof(float));
}

}  // namespace

// Benchmarks run in the order registered here. The first one run builds the shared images, before
// its timed loop starts.
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskedVarianceMultiply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskedDivide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebinBy2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterTurn)->Unit(benchmark::kMillisecond);
// Without MeasureProcessCPUTime the CPU column covers the main thread alone, so use the real time
// for work shared between cores.
BENCHMARK(BM_Rotate7Degrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateFractional)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleBy1_5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxSmooth)->Arg(3)->Arg(11)->Unit(benchmark::kMillisecond);

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
