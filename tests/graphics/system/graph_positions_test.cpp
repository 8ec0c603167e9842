// Graphs of scans drawn on paper (PostScript, read back) and in the
// recording window: on every data range, narrow ones of a few
// single-precision steps, ranges far from zero beside their width,
// logarithmic axes and ordinary ranges, the line of a curve passes through
// the centres of its markers and every axis number stands on the tick it
// numbers. The recording window turns data positions into page positions
// by its own arithmetic, so there the test sees what the graphs hand the
// drivers; on paper it sees the whole road down to the device units.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "graphics/support/ghostscript.h"
#include "graphics/support/printed_page.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/session/postscript_output.h"
#include "gs_drawing_fixture.h"
#include "support/file_text.h"

namespace talvo::test::graph_positions_test {
namespace {

using GraphPositions = GsDrawingTest;

// The page extent of a portrait PostScript page in device units: the
// recording window's page positions are counted in the same units.
constexpr double PAGE_UNITS = 7871.0;
// A marker drawn about its page position and a line point placed from its
// data value each round to a whole device unit in each direction.
constexpr double TOLERANCE = 2.0;

struct Scan {
  std::string what;
  std::vector<float> x, y;
  bool x_linear = true;
  bool y_linear = true;
  int32_t interpolation = 0;  // a straight line, a spline or a monotonic line
};

// n values from first, each `steps` single-precision steps beyond the one
// before.
std::vector<float> steps_from(float first, int n, int steps) {
  std::vector<float> v;
  float value = first;
  for (int i = 0; i < n; ++i) {
    v.push_back(value);
    for (int k = 0; k < steps; ++k) value = std::nextafter(value, HUGE_VALF);
  }
  return v;
}

std::vector<float> evenly(float first, float last, int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<float>(first + (static_cast<double>(last) - first) * i / (n - 1)));
  return v;
}

// n values each some whole number of single-precision steps (up to
// `spread`) from the centre, in random order.
std::vector<float> narrow_values(std::mt19937& random, float centre, int spread, int n) {
  std::uniform_int_distribution<int> steps(0, spread);
  std::vector<float> v;
  for (int i = 0; i < n; ++i) {
    float value = centre;
    for (int k = steps(random); k > 0; --k) value = std::nextafter(value, HUGE_VALF);
    v.push_back(value);
  }
  return v;
}

// Pages of random narrow ranges on both axes: centres of any sign from
// 1E-4 to 1E7, each axis a few to some hundreds of steps wide.
std::vector<Scan> random_narrow_scans(int count) {
  std::mt19937 random(20261217);
  std::uniform_real_distribution<double> decade(-4.0, 7.0);
  std::uniform_int_distribution<int> spread(2, 300);
  std::uniform_int_distribution<int> points(5, 40);
  std::bernoulli_distribution negative(0.5);
  const auto centre = [&] {
    const float c = static_cast<float>(std::pow(10.0, decade(random)));
    return negative(random) ? -c : c;
  };
  std::vector<Scan> scans;
  for (int i = 0; i < count; ++i) {
    const int n = points(random);
    Scan s{"random narrow page " + std::to_string(i + 1), {}, {}};
    s.x = narrow_values(random, centre(), spread(random), n);
    s.y = narrow_values(random, centre(), spread(random), n);
    scans.push_back(s);
  }
  return scans;
}

// The curve (line in colour code 3, crosses in code 5) as a whole graph on
// the active workstation.
void draw_scan(const Scan& scan, int32_t& status) {
  GS_SET_CURVESTYLE(1, true, true, false, status);
  GS_SET_CURVELINES(1, 1, 3, 1.0f, false, scan.interpolation, status);
  GS_SET_CURVEMARKERS(1, 2, 5, 1.0f, status);
  GS_SET_AUTODDR(true, true, true, true, status);
  GS_SET_XLTICKS(true, 0.0f, 1.0f, 0, status);
  GS_SET_YLTICKS(true, 0.0f, 1.0f, 0, status);
  GS_SET_DATALOGLIN(scan.x_linear, scan.y_linear, status);
  GS_SET_AXESLOGLIN(scan.x_linear, scan.y_linear, status);
  const int32_t n = static_cast<int32_t>(scan.x.size());
  GS_XYSGRAPH(n, 1, n, scan.x.data(), scan.y.data(), "A scan", "Position", "Intensity", status);
}

std::string print_scan(const Scan& scan, const std::string& name, int32_t& status) {
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  EXPECT_TRUE(open);
  draw_scan(scan, status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  return read_file(name);
}

// The lines and texts the recording window was given, at their page
// positions counted in device units of a printed page, each line in its
// colour index.
PrintedPage recorded_page() {
  PrintedPage page;
  const auto units = [](float page_position) { return static_cast<int>(std::lround(page_position * PAGE_UNITS)); };
  for (const FakePrimitive& p : fake_x11().primitives) {
    if (p.kind == "TEXT") page.texts.push_back({p.text, units(p.page_x[0]), units(p.page_y[0])});
    if (p.kind != "PL") continue;
    PrintedStroke stroke{std::to_string(p.attributes.line_colour), {}};
    for (std::size_t i = 0; i < p.page_x.size(); ++i) stroke.points.emplace_back(units(p.page_x[i]), units(p.page_y[i]));
    page.strokes.push_back(std::move(stroke));
  }
  return page;
}

using Point = std::pair<int, int>;

// The largest distance from a marker's centre (the middle of one of its
// diagonals) to the nearest point of the curve's line; the count of
// diagonals in markers.
double furthest_marker(const PrintedPage& page, const std::string& line_colour, const std::string& marker_colour,
                       int& markers) {
  std::vector<Point> line;
  for (const PrintedStroke& s : page.strokes)
    if (s.colour == line_colour) line.insert(line.end(), s.points.begin(), s.points.end());
  double furthest = 0.0;
  markers = 0;
  for (const PrintedStroke& s : page.strokes) {
    if (s.colour != marker_colour || s.points.size() != 2) continue;
    ++markers;
    const double cx = 0.5 * (s.points[0].first + s.points[1].first);
    const double cy = 0.5 * (s.points[0].second + s.points[1].second);
    double nearest = HUGE_VAL;
    for (const Point& p : line) nearest = std::min(nearest, std::hypot(p.first - cx, p.second - cy));
    furthest = std::max(furthest, nearest);
  }
  return furthest;
}

// The largest distance along its axis from an axis number to the nearest
// tick across that axis (a short stroke at most 400 units away across the
// axis); the count of numbers.
double furthest_number(const PrintedPage& page, int& numbers) {
  double furthest = 0.0;
  numbers = 0;
  for (const PrintedText& t : page.texts) {
    if (t.text.empty() || t.text.find_first_not_of("0123456789.-+E") != std::string::npos) continue;
    ++numbers;
    double nearest = HUGE_VAL;
    for (const PrintedStroke& s : page.strokes) {
      if (s.points.size() != 2) continue;
      const auto [x1, y1] = s.points[0];
      const auto [x2, y2] = s.points[1];
      if (x1 == x2 && std::abs(y2 - y1) < 200 && std::abs(std::min(y1, y2) - t.y) < 400)
        nearest = std::min(nearest, std::fabs(x1 - t.x));
      if (y1 == y2 && std::abs(x2 - x1) < 200 && std::abs(std::min(x1, x2) - t.x) < 400)
        nearest = std::min(nearest, std::fabs(y1 - t.y));
    }
    furthest = std::max(furthest, nearest);
  }
  return furthest;
}

void expect_in_place(const PrintedPage& page, const std::string& line_colour, const std::string& marker_colour,
                     std::size_t points) {
  int markers = 0;
  EXPECT_LE(furthest_marker(page, line_colour, marker_colour, markers), TOLERANCE) << "a marker off its line";
  EXPECT_EQ(markers, 2 * static_cast<int>(points));
  int numbers = 0;
  EXPECT_LE(furthest_number(page, numbers), TOLERANCE) << "a number beside its tick";
  EXPECT_GE(numbers, 2);
}

}  // namespace

TEST_F(GraphPositions, LinesPassThroughTheirMarkersAndNumbersStandOnTheirTicks) {
  std::vector<Scan> scans = {
      // A few single-precision steps on both axes.
      {"scan over steps at 332163.8 and -27.7",
       {332163.81f, 332163.84f, 332163.88f, 332163.84f, 332163.81f, 332163.88f, 332163.84f, 332163.81f, 332163.88f},
       steps_from(-27.70004f, 9, 9)},
      {"300 points over 1E5 to 1E5+1", evenly(1.0e5f, 1.0e5f + 1.0f, 300), evenly(0.0f, 10.0f, 300)},
      {"y over steps at 1000, x ordinary", evenly(0.0f, 10.0f, 25), steps_from(1000.0f, 25, 3)},
      {"both axes far from zero beside their width", evenly(1.0e5f, 1.0e5f + 1.0f, 40),
       evenly(-2.5e4f, -2.5e4f + 0.5f, 40)},
      {"spline over steps", steps_from(332163.81f, 9, 1), steps_from(-27.70004f, 9, 9), true, true, 1},
      {"monotonic line over steps", steps_from(1.0e5f, 12, 3), evenly(0.0f, 5.0f, 12), true, true, 2},
      {"logarithmic axes, x narrow", evenly(1.0e5f, 1.0e5f + 1.0f, 30), evenly(1.0f, 1000.0f, 30), false, false},
      {"logarithmic axes over decades", evenly(1.0f, 1.0e4f, 20), evenly(0.01f, 100.0f, 20), false, false},
      {"ordinary ranges", evenly(0.0f, 1000.0f, 30), evenly(-500.0f, 2000.0f, 30)},
  };
  for (const Scan& s : random_narrow_scans(8)) scans.push_back(s);

  GS_CAL_COLOURS(status);
  const GS_ATTRIBUTE_STORE& store = gs_store();
  const std::string window_line = std::to_string(store.colour_indices[2]);
  const std::string window_marker = std::to_string(store.colour_indices[4]);
  for (const Scan& scan : scans) {
    SCOPED_TRACE(scan.what);
    fake_x11().primitives.clear();
    draw_scan(scan, status);
    ASSERT_EQ(status, STATUS_GOOD);
    {
      SCOPED_TRACE("in the window");
      expect_in_place(recorded_page(), window_line, window_marker, scan.x.size());
    }
    const std::string name = "graph_positions.ps";
    const std::string postscript = print_scan(scan, name, status);
    ASSERT_EQ(status, STATUS_GOOD);
    SCOPED_TRACE("on paper");
    expect_in_place(read_printed_page(postscript), "1 0 0", "0 0 1", scan.x.size());
    std::string errors;
    EXPECT_TRUE(ghostscript_runs(name, errors)) << errors;
  }
}

}  // namespace talvo::test::graph_positions_test
