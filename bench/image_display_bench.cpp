// Image display speed (Google Benchmark) in a real graphics window on a
// virtual X server whose screen holds a 2048 x 2048 window, e.g.
//   xvfb-run -a -s "-screen 0 2100x2100x24" build/bench/bench/image_display_bench
// A 2048 x 2048 real image is drawn through the colour table into a window
// whose drawing area has one pixel per element:
//   - the cells alone (the low-level real cell array over the whole page);
//   - the full display (range, cells, frame, texts and the colour scale
//     bar), whose image covers the graph page position only;
// beside the floor measured in the same run: a plain copy of as many bytes
// as the window's 2048 x 2048 pixels take (4 each) into an XImage, and the
// same copy put into the window's drawing surface. Every iteration ends
// with the drawing copied to the window, as when the program waits for the
// user, and a round trip to the server, so its drawing is done.
// The program's own messages go to /dev/null; the results go to standard
// error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_display.h"
// The window driver's header brings the X11 names.
#include "graphics/lowlevel/window/x11_surface.h"

namespace {

using talvo::IMAGE_RECORD;

constexpr int32_t N = 2048;

const IMAGE_RECORD& image() {
  static const IMAGE_RECORD record = [] {
    IMAGE_RECORD r;
    int32_t status = talvo::STATUS_GOOD;
    IO_IMAGE_ALLOCATE(N, N, false, r, status);
    for (int32_t y = 1; y <= N; ++y)
      for (int32_t x = 1; x <= N; ++x) r.data[r.index(x, y)] = static_cast<float>((x * 7 + y * 13) % 1000);
    for (int32_t i = 0; i < N; ++i) {
      r.XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
      r.YAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
    }
    r.defined = true;
    r.size = talvo::DIM_RECORD{N, N};
    r.roi = talvo::REGION_RECORD{1, 1, N, N};
    return r;
  }();
  return record;
}

// The graphics window of 2048 x 2048 pixels with the geographical colour
// table, opened once for the run; then, as the program does when it has
// made its image arrays, room for the window's copy of an image as large
// as the arrays is made ready.
bool window_open() {
  static const bool open = [] {
    int32_t status = talvo::STATUS_GOOD;
    GS_OPEN_GRAPHICS(true, 0, 0, N, N, status);
    GS_COLOURS(status);
    talvo::gs_prepare_image_copies(N, N);
    return status == talvo::STATUS_GOOD && talvo::x11_has_surface() && talvo::x11_surface().width == N &&
           talvo::x11_surface().height == N;
  }();
  return open;
}

// What was drawn is copied to the window, as when the program waits for the
// user, and the server has done it all.
void round_trip() {
  talvo::x11_flush();
  XSync(talvo::x11_surface().display, False);
}

// Runs draw() then the round trip each iteration, and reports the mean
// milliseconds of each part: "draw" until the drawing calls return, "trip"
// for the copy to the window and the server's own work.
template <typename Draw>
void draw_and_trip(benchmark::State& state, Draw draw) {
  using Clock = std::chrono::steady_clock;
  double drawing = 0.0, trip = 0.0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    draw();
    const Clock::time_point t1 = Clock::now();
    round_trip();
    drawing += std::chrono::duration<double, std::milli>(t1 - t0).count();
    trip += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["draw"] = drawing / n;
  state.counters["trip"] = trip / n;
}

void BM_CellArrayInTheWindow(benchmark::State& state) {
  if (!window_open()) return state.SkipWithError("no 2048 x 2048 window on the display");
  const IMAGE_RECORD& r = image();
  int32_t status = talvo::STATUS_GOOD;
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  draw_and_trip(state, [&] { PG_RMASKCELLARRAY(0.0f, 0.0f, 1.0f, 1.0f, r, 0.0f, 999.0f, 3, status); });
  if (status != talvo::STATUS_GOOD) state.SkipWithError("the cell array failed");
  state.SetBytesProcessed(state.iterations() * int64_t{N} * N * 4);
}

void BM_FullImageDisplay(benchmark::State& state) {
  if (!window_open()) return state.SkipWithError("no 2048 x 2048 window on the display");
  const IMAGE_RECORD& r = image();
  int32_t status = talvo::STATUS_GOOD;
  GS_SET_IMAGESCALE(0, 0.0f, 1.0f, status);
  draw_and_trip(state, [&] { GS_2DMIMAGE(r, status); });
  if (status != talvo::STATUS_GOOD) state.SkipWithError("the display failed");
}

// The floor: the window's pixels copied into an XImage, and put into the
// drawing surface as well.
void copy_floor(benchmark::State& state, bool put) {
  if (!window_open()) return state.SkipWithError("no 2048 x 2048 window on the display");
  talvo::X11Surface& s = talvo::x11_surface();
  const std::size_t bytes = std::size_t{N} * N * 4;
  std::vector<uint32_t> source(std::size_t{N} * N);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint32_t>(i * 2654435761u);
  char* data = static_cast<char*>(std::malloc(bytes));
  XImage* xi = XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0, data, N, N, 32, 0);
  if (xi == nullptr) {
    std::free(data);
    return state.SkipWithError("no XImage");
  }
  for (auto _ : state) {
    std::memcpy(xi->data, source.data(), bytes);
    benchmark::DoNotOptimize(xi->data);
    if (put) {
      XPutImage(s.display, s.pixmap, s.copy_gc, xi, 0, 0, 0, 0, N, N);
      XCopyArea(s.display, s.pixmap, s.window, s.copy_gc, 0, 0, N, N, 0, 0);
    }
    round_trip();
  }
  XDestroyImage(xi);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_CopyIntoXImage(benchmark::State& state) { copy_floor(state, false); }
void BM_CopyIntoXImageAndPut(benchmark::State& state) { copy_floor(state, true); }

BENCHMARK(BM_CopyIntoXImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyIntoXImageAndPut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellArrayInTheWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullImageDisplay)->Unit(benchmark::kMillisecond);

}  // namespace
