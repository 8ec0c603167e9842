// Cross markers and two-point lines written to a PostScript file (Google
// Benchmark): 20000 crosses of a curve over an ordinary data range, 20000
// ticks as two-point lines, beside the floor measured in the same run:
// formatting and writing as many lines of four integers with snprintf and
// fwrite. The file goes to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/markers.h"

namespace {

constexpr int32_t N = 20000;
constexpr int kUnit = 17;

struct Points {
  std::vector<float> x, y;
  Points() : x(N), y(N) {
    for (int32_t i = 0; i < N; ++i) {
      x[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.05f;
      y[static_cast<std::size_t>(i)] = static_cast<float>((i * 37) % 1000);
    }
  }
};

const Points& points() {
  static const Points p;
  return p;
}

// The PostScript workstation on /dev/null, with a graph's transform.
void open_page() {
  static bool opened = false;
  if (opened) return;
  opened = true;
  int32_t status = talvo::STATUS_GOOD;
  PG_OPEN(0, status);
  const int unit = talvo::unit_open(kUnit, "/dev/null", talvo::UnitMode::Write);
  PG_TEXTHEIGHT(0.0167f, status);
  PG_OPEN_WK(2, kUnit, talvo::PG_DEVICE_PS_COLOUR_PORTRAIT, status);
  const int32_t opened_status = status;
  PG_ACTIVATE_WK(2, status);
  PG_VIEWPORT(0.1f, 0.3f, 0.6f, 0.9f, status);
  PG_DATAWINDOW(-50.0f, -50.0f, 1050.0f, 1050.0f, status);
  GS_SET_CURVEMARKERS(1, 2, 1, 1.0f, status);
  if (status != talvo::STATUS_GOOD)
    std::fprintf(stderr, "the page did not open: unit %d, open %d, status %d\n", unit, opened_status, status);
}

void BM_CrossMarkers(benchmark::State& state) {
  open_page();
  const Points& p = points();
  for (auto _ : state) {
    int32_t status = talvo::STATUS_GOOD;
    GS_MARKERS(N, 1, N, p.x.data(), p.y.data(), 1, status);
    benchmark::DoNotOptimize(status);
  }
  state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_CrossMarkers)->Unit(benchmark::kMillisecond);

void BM_TwoPointLines(benchmark::State& state) {
  open_page();
  const Points& p = points();
  for (auto _ : state) {
    int32_t status = talvo::STATUS_GOOD;
    for (int32_t i = 0; i < N; ++i) {
      const float x[2] = {p.x[static_cast<std::size_t>(i)], p.x[static_cast<std::size_t>(i)]};
      const float y[2] = {p.y[static_cast<std::size_t>(i)], p.y[static_cast<std::size_t>(i)] + 10.0f};
      PG_POLYLINE(2, x, y, status);
    }
    benchmark::DoNotOptimize(status);
  }
  state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_TwoPointLines)->Unit(benchmark::kMillisecond);

// The floor: as many lines of four integers formatted and written.
void BM_PlainLines(benchmark::State& state) {
  std::FILE* out = std::fopen("/dev/null", "w");
  const Points& p = points();
  char line[64];
  for (auto _ : state) {
    for (int32_t i = 0; i < N; ++i) {
      const int a = static_cast<int>(p.x[static_cast<std::size_t>(i)] * 4.0f);
      const int b = static_cast<int>(p.y[static_cast<std::size_t>(i)] * 4.0f);
      const int n = std::snprintf(line, sizeof line, "%d %d %d %d 2 pl\n", a, b, a + 30, b + 30);
      std::fwrite(line, 1, static_cast<std::size_t>(n), out);
    }
  }
  std::fclose(out);
  state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_PlainLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
