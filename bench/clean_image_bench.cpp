// The image commands of the keyboard interface on a 2048 x 2048 image
// without a bad pixel, answered as a user would, beside two plain passes
// over the same image in the same run: a copy of it and a sum of it. On a
// busy machine compare the processor times.
//   - MOVE/ROTATE: a sub-pixel and a whole-pixel shift, and a rotation by
//     30 degrees by triangle re-binning (0 sub-pixels) and by one sub-pixel;
//   - REBIN by 2 and by 1.5;
//   - BLUR with a 3 x 3 and an 11 x 11 box;
//   - STATISTICS, without a mask and with a mask in use that is all clear.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "imageops/move_rotate.h"
#include "imageops/rebinning.h"
#include "imageops/region_summary.h"
#include "imageops/smoothing_filters.h"

namespace {

using talvo::DIM_RECORD;
using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;
using talvo::REGION_RECORD;

constexpr int32_t N = 2048;

IMAGE_RECORD make_record() {
  IMAGE_RECORD image;
  int32_t status = talvo::STATUS_GOOD;
  IO_IMAGE_ALLOCATE(N, N, false, image, status);
  image.size = DIM_RECORD{N, N};
  image.roi = REGION_RECORD{1, 1, N, N};
  for (int32_t i = 0; i < N; ++i) image.XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
  for (int32_t j = 0; j < N; ++j) image.YAXIS[static_cast<std::size_t>(j)] = static_cast<float>(j) + 0.5f;
  image.defined = true;
  return image;
}

struct Records {
  IMAGE_RECORD current = make_record();
  IMAGE_RECORD memory = make_record();
  EXPERIMENT_RECORD current_experiment, memory_experiment;
  Records() {
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> v(1.0f, 100.0f);
    for (float& f : current.data) f = v(gen);
    current_experiment.x_pixel_size = current_experiment.y_pixel_size = 1.0e-4f;
  }
};

Records& records() {
  static Records r;
  return r;
}

// Runs a command with these answers on standard input, once per iteration.
template <typename Command>
void run_command(benchmark::State& state, const std::string& answers, Command command) {
  Records& r = records();
  std::istringstream input;
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    input.clear();
    input.str(answers);
    talvo::stdin_substitute(&input);
    command(r, status);
    benchmark::ClobberMemory();
  }
  talvo::stdin_substitute(nullptr);
  if (status != talvo::STATUS_GOOD) state.SkipWithError("the command failed");
}

void BM_PlainCopy(benchmark::State& state) {
  Records& r = records();
  for (auto _ : state) {
    std::memcpy(r.memory.data.data(), r.current.data.data(), r.current.data.size() * sizeof(float));
    benchmark::ClobberMemory();
  }
}

void BM_PlainSum(benchmark::State& state) {
  Records& r = records();
  for (auto _ : state) {
    float sum = 0.0f;
    for (float v : r.current.data) sum += v;
    benchmark::DoNotOptimize(sum);
  }
}

void move(benchmark::State& state, const std::string& answers) {
  run_command(state, answers, [](Records& r, int32_t& status) {
    TVO_MOVE(r.current, r.current_experiment, r.memory, r.memory_experiment, status);
  });
}

// Answers: direct, angle, (centre), X and Y translation, sub-pixels, output
// region.
void BM_MoveSubPixel(benchmark::State& state) { move(state, "YES\n0\n3.3\n-2.6\n0\n1\n1\n2048\n2048\n"); }
void BM_MoveWholePixel(benchmark::State& state) { move(state, "YES\n0\n3\n-2\n0\n1\n1\n2048\n2048\n"); }
void BM_Rotate30Triangles(benchmark::State& state) { move(state, "YES\n30\n\n\n0\n0\n0\n1\n1\n2048\n2048\n"); }
void BM_Rotate30SubPixel(benchmark::State& state) { move(state, "YES\n30\n\n\n0\n0\n1\n1\n1\n2048\n2048\n"); }

void rebin(benchmark::State& state, const std::string& answers) {
  run_command(state, answers, [](Records& r, int32_t& status) {
    int32_t not_done = 0;
    TVO_REBIN(false, r.current, r.current_experiment, r.memory, r.memory_experiment, not_done, status);
  });
}

// Answers: the two factors, then the output start or the reference and the
// output limits.
void BM_RebinBy2(benchmark::State& state) { rebin(state, "2\n2\n1\n1\n"); }
void BM_RebinBy1_5(benchmark::State& state) { rebin(state, "1.5\n1.5\n0\n0\n1\n1\n2048\n2048\n"); }

// Argument: the box size.
void BM_Blur(benchmark::State& state) {
  const std::string size = std::to_string(state.range(0));
  run_command(state, size + "\n" + size + "\n", [](Records& r, int32_t& status) {
    TVO_BLUR(false, r.current, r.current_experiment, r.memory, r.memory_experiment, status);
  });
}

void BM_Statistics(benchmark::State& state) {
  run_command(state, "", [](Records& r, int32_t& status) { TVO_STATISTICS(r.current, status); });
}

// The same with a mask in use that leaves nothing out (a mask loaded or
// made, all clear).
void BM_StatisticsClearMask(benchmark::State& state) {
  Records& r = records();
  r.current.mask.assign(r.current.data.size(), 0);
  r.current.mask_defined = true;
  run_command(state, "", [](Records& rec, int32_t& status) { TVO_STATISTICS(rec.current, status); });
  r.current.mask_defined = false;
}

}  // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSubPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveWholePixel)->Unit(benchmark::kMillisecond);
// The rotation shares its rows between threads: the time of them all.
BENCHMARK(BM_Rotate30Triangles)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Rotate30SubPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebinBy2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebinBy1_5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Arg(3)->Arg(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsClearMask)->Unit(benchmark::kMillisecond);
