// Speed of the one-dimensional model fit (Google Benchmark): 20 Gaussian
// peaks on a quadratic background, 63 parameters, fitted to a scan of 4,000
// points with noise, from starting values set off from the truth (positions
// by 1.5 pixels, widths by a fifth, heights by a tenth); beside the cost of
// one evaluation of the model, the unit of the fit's work. The counters give
// the model evaluations of a fit and the largest error of a fitted position
// in pixels. The program's own messages go to /dev/null; the results go to
// standard error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "dialogue/status.h"
#include "fitting/kanu/kanu_model.h"
#include "fitting/kanu/row_fit.h"
#include "fitting/parameter_code.h"

namespace {

using namespace talvo;

constexpr int32_t N = 4000;
constexpr int32_t PEAKS = 20;

struct Scan {
  std::vector<float> x;
  std::vector<float> data;
  KanuModel truth;
  KanuModel start;
};

void add(KanuModel& m, int32_t type, const std::vector<float>& values, const std::vector<int32_t>& kinds) {
  const int32_t f = ++m.block.num_features;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const int32_t i = m.parameters.count++;
    m.parameters.codes[i] = fit_code(kinds[k], static_cast<int32_t>(k) + 1, type, f);
    m.parameters.current[i] = m.parameters.initial[i] = values[k];
    m.parameters.scales[i] = type == FIT_POLYNOMIAL ? std::max(std::fabs(values[k]) / 50.0f, 0.1f)
                                                    : (k == 1 ? std::sqrt(values[k]) : (k == 0 ? 1.0f : 0.5f));
    m.parameters.names[i] = "P";
  }
}

const Scan& scan() {
  static const Scan s = [] {
    Scan r;
    r.x.resize(N);
    for (int32_t i = 0; i < N; ++i) r.x[i] = 2.0f + 0.005f * static_cast<float>(i);
    for (KanuModel* m : {&r.truth, &r.start}) {
      m->block.poly_order = 2;
      m->block.poly_min = r.x.front();
      m->block.poly_max = r.x.back();
    }
    for (int32_t k = 0; k < PEAKS; ++k) {
      const float pos = 100.0f + 190.0f * static_cast<float>(k) + 0.37f;
      const float height = 200.0f + 10.0f * static_cast<float>(k);
      add(r.truth, FIT_GAUSSIAN, {pos, height, 8.0f}, {2, 0, 1});
      add(r.start, FIT_GAUSSIAN, {pos + 1.5f, 0.9f * height, 9.6f}, {2, 0, 1});
    }
    add(r.truth, FIT_POLYNOMIAL, {60.0f, 8.0f, -4.0f}, {6, 0, 0});
    add(r.start, FIT_POLYNOMIAL, {55.0f, 0.0f, 0.0f}, {6, 0, 0});
    KanuFitContext context{r.truth.parameters.codes.data(), &r.truth.block, r.x.data()};
    r.data.assign(N, 0.0f);
    int32_t status = STATUS_GOOD;
    kanu_model_row(context, r.truth.parameters.count, r.truth.parameters.current.data(), N, 1, N, r.data.data(),
                   status);
    std::mt19937 engine(7u);
    std::normal_distribution<float> noise(0.0f, 2.0f);
    for (float& v : r.data) v += noise(engine);
    return r;
  }();
  return s;
}

void BM_ModelEvaluation(benchmark::State& state) {
  const Scan& s = scan();
  KanuFitContext context{s.start.parameters.codes.data(), &s.start.block, s.x.data()};
  std::vector<float> model(N);
  int32_t status = STATUS_GOOD;
  for (auto _ : state) {
    kanu_model_row(context, s.start.parameters.count, s.start.parameters.current.data(), N, 1, N, model.data(),
                   status);
    benchmark::DoNotOptimize(model.data());
  }
}
BENCHMARK(BM_ModelEvaluation)->Unit(benchmark::kMicrosecond);

void BM_FitTwentyPeaks(benchmark::State& state) {
  const Scan& s = scan();
  KanuRow row;
  row.dimension = N;
  row.x_axis = s.x.data();
  row.data = s.data.data();
  row.first = 1;
  row.last = N;
  KanuFitSettings settings;
  settings.iterations_per_parameter = static_cast<float>(state.range(0)) / 10.0f;
  settings.warnings_click = false;
  RESULTS_VECTORS_RECORD vectors;
  std::vector<float> model(N), work(N);
  int32_t calls = 0;
  float worst = 0.0f;
  for (auto _ : state) {
    KanuModel m = s.start;
    bool defined = false;
    int32_t status = STATUS_GOOD;
    IO_STATUS_RESET(status);
    TVO_LSQKANU(row, settings, m, defined, model.data(), work.data(), vectors, calls, status);
    worst = 0.0f;
    for (int32_t k = 0; k < PEAKS; ++k)
      worst = std::max(worst, std::fabs(m.parameters.current[3 * k] - s.truth.parameters.current[3 * k]));
  }
  state.counters["evaluations"] = static_cast<double>(calls);
  state.counters["worst_position_error"] = static_cast<double>(worst);
}
// Iterations per parameter in tenths: the program's default 11.5, and room
// to converge.
BENCHMARK(BM_FitTwentyPeaks)->Arg(115)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
