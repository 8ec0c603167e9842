// The 3-D line plot with hidden lines (Google Benchmark) of a powder image
// of 1024 x 1024 and 2048 x 2048 elements in a real graphics window on a
// virtual X server, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/hidden_lines_bench
// - BM_HiddenLinePlot: the whole plot (frame, axes, the rows against their
//   horizons, title) drawn into the window and kept in the page record,
//   then the server's round trip; counters: the page record's megabytes
//   and the growth of the resident peak over what the process held before;
// - BM_HorizonWalk: the rows walked against their horizons alone, nothing
//   drawn; counters: the lines that would be drawn, the largest horizon,
//   and the reads of horizon points for each point of row and horizon;
// beside the floor in the same run, a plain sum of the image.
// The program's own messages go to /dev/null; the results go to standard
// error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/x11_surface.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/three_d/hidden_lines_3d.h"

namespace {

using talvo::IMAGE_RECORD;

// Rings about the centre, Gaussian in the radius, 800 high and 1.5 elements
// wide, on a background of 50 with noise of its square root's size.
IMAGE_RECORD powder(int32_t n) {
  IMAGE_RECORD r;
  int32_t status = talvo::STATUS_GOOD;
  IO_IMAGE_ALLOCATE(n, n, false, r, status);
  const double scale = n / 1024.0;
  const double radii[] = {105, 171, 235, 299, 367, 428, 471};
  uint32_t state = 2024u;
  for (int32_t y = 1; y <= n; ++y)
    for (int32_t x = 1; x <= n; ++x) {
      const double dx = x - 0.5 * n - 0.5;
      const double dy = y - 0.5 * n - 0.5;
      const double radius = std::sqrt(dx * dx + dy * dy) / scale;
      double value = 50.0;
      for (double ring : radii) value += 800.0 * std::exp(-(radius - ring) * (radius - ring) / 4.5);
      state = state * 1664525u + 1013904223u;
      const double uniform = static_cast<double>(state >> 8) / 16777216.0;
      r.data[r.index(x, y)] = static_cast<float>(value + 2.0 * std::sqrt(value) * (uniform - 0.5));
    }
  for (int32_t i = 0; i < n; ++i) {
    r.XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
    r.YAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
  }
  r.defined = true;
  r.size = talvo::DIM_RECORD{n, n};
  r.roi = talvo::REGION_RECORD{1, 1, n, n};
  return r;
}

const IMAGE_RECORD& image(int32_t n) {
  static std::map<int32_t, IMAGE_RECORD> images;
  auto it = images.find(n);
  if (it == images.end()) it = images.emplace(n, powder(n)).first;
  return it->second;
}

// The graphics window as the program opens it, once for the run.
bool window_open() {
  static const bool open = [] {
    int32_t status = talvo::STATUS_GOOD;
    GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
    GS_COLOURS(status);
    return status == talvo::STATUS_GOOD && talvo::x11_has_surface();
  }();
  return open;
}

// A field of /proc/self/status in bytes.
double status_bytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) * 1024.0;
  return 0.0;
}

void BM_HiddenLinePlot(benchmark::State& state) {
  if (!window_open()) return state.SkipWithError("no graphics window on the display");
  const IMAGE_RECORD& r = image(static_cast<int32_t>(state.range(0)));
  int32_t status = talvo::STATUS_GOOD;
  GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
  double growth = 0.0;
  for (auto _ : state) {
    // The page before is forgotten, as when the program clears the page.
    talvo::x11_page_forget();
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = status_bytes("VmRSS:");
    GS_3DLINES(true, r, status);
    talvo::x11_flush();
    XSync(talvo::x11_surface().display, False);
    growth = std::max(growth, status_bytes("VmHWM:") - before);
  }
  if (status != talvo::STATUS_GOOD) state.SkipWithError("the plot failed");
  state.counters["record_MB"] = static_cast<double>(talvo::x11_page_bytes()) / 1048576.0;
  state.counters["peak_growth_MB"] = growth / 1048576.0;
}

void BM_HorizonWalk(benchmark::State& state) {
  const IMAGE_RECORD& r = image(static_cast<int32_t>(state.range(0)));
  const talvo::REGION_RECORD& roi = r.roi;
  float zmin = 0.0f;
  float zmax = 0.0f;
  for (float v : r.data) {
    zmin = std::min(zmin, v);
    zmax = std::max(zmax, v);
  }
  const float ny = static_cast<float>(roi.y_end - roi.y_start + 1);
  std::vector<talvo::GS_PROFILE_POINT> row, pieces;
  talvo::GS_HORIZON horizon, next;
  double lines = 0.0, largest = 0.0, reads = 0.0, points = 0.0;
  for (auto _ : state) {
    lines = largest = reads = points = 0.0;
    talvo::gs_hidden_line_row(r, roi.y_start, zmin, zmax, ny, horizon.points);
    horizon.kept.clear();
    for (int32_t j = roi.y_start + 1; j <= roi.y_end; ++j) {
      talvo::gs_hidden_line_row(r, j, zmin, zmax, ny, row);
      reads += static_cast<double>(talvo::gs_hide_row(row, horizon, zmin - (zmax - zmin), ny, pieces, next));
      points += static_cast<double>(row.size() + horizon.points.size());
      lines += static_cast<double>(pieces.size() / 2);
      largest = std::max(largest, static_cast<double>(next.points.size()));
      std::swap(horizon, next);
    }
    benchmark::DoNotOptimize(horizon.points.data());
  }
  state.counters["lines"] = lines;
  state.counters["largest_horizon"] = largest;
  state.counters["reads_per_point"] = reads / std::max(points, 1.0);
}

// The floor: a plain sum of the image's elements.
void BM_PlainPass(benchmark::State& state) {
  const IMAGE_RECORD& r = image(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    float sum = 0.0f;
    for (float v : r.data) sum += v;
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_PlainPass)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HorizonWalk)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HiddenLinePlot)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
