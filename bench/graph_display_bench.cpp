// Graph display speed (Google Benchmark) in a real graphics window of the
// default 500 x 707 on a virtual X server, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/graph_display_bench
// A scan of 2000 points is drawn as a whole graph (range, frame, numbers,
// curve, labels), beside the floor measured in the same run: the same
// points drawn as one line in the same window. Every iteration ends with
// the drawing copied to the window and a round trip to the server.
// The program's own messages go to /dev/null; the results go to standard
// error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/graphics_session.h"
// The window driver's header brings the X11 names.
#include "graphics/lowlevel/window/x11_surface.h"

namespace {

constexpr int32_t POINTS = 2000;

struct Scan {
  std::vector<float> x, y;
};

const Scan& scan() {
  static const Scan s = [] {
    Scan r;
    for (int32_t i = 0; i < POINTS; ++i) {
      r.x.push_back(static_cast<float>(i) * 0.05f);
      r.y.push_back(1000.0f + 800.0f * std::sin(static_cast<float>(i) * 0.01f));
    }
    return r;
  }();
  return s;
}

bool window_open() {
  static const bool open = [] {
    int32_t status = talvo::STATUS_GOOD;
    GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
    return status == talvo::STATUS_GOOD && talvo::x11_has_surface();
  }();
  return open;
}

void round_trip() {
  talvo::x11_flush();
  XSync(talvo::x11_surface().display, False);
}

void BM_ScanGraph(benchmark::State& state) {
  if (!window_open()) return state.SkipWithError("no window on the display");
  const Scan& s = scan();
  int32_t status = talvo::STATUS_GOOD;
  for (auto _ : state) {
    GS_SET_AUTODDR(true, true, true, true, status);
    GS_SET_XLTICKS(true, 0.0f, 1.0f, 0, status);
    GS_SET_YLTICKS(true, 0.0f, 1.0f, 0, status);
    GS_XYSGRAPH(POINTS, 1, POINTS, s.x.data(), s.y.data(), "A scan", "2-theta (degrees)", "Intensity", status);
    round_trip();
  }
  if (status != talvo::STATUS_GOOD) state.SkipWithError("the graph failed");
}

// The floor: the curve's points alone as one line in the window.
void BM_ScanLineAlone(benchmark::State& state) {
  if (!window_open()) return state.SkipWithError("no window on the display");
  const Scan& s = scan();
  int32_t status = talvo::STATUS_GOOD;
  PG_DATAWINDOW(0.0f, 0.0f, 100.0f, 2000.0f, status);
  PG_VIEWPORT(0.08f, 0.39f, 0.63f, 0.92f, status);
  for (auto _ : state) {
    PG_POLYLINE(POINTS, s.x.data(), s.y.data(), status);
    round_trip();
  }
  if (status != talvo::STATUS_GOOD) state.SkipWithError("the line failed");
}

BENCHMARK(BM_ScanLineAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
