// End-to-end runs that plot scans whose values lie close together, or whose
// positions are all equal, from the keyboard and print them: on paper and
// in the window at every size every tick of the axis frame keeps its length
// and every cross marker keeps its shape, a curve at one x position is
// drawn over an opened x range, and in the window a curve's line passes
// through its markers and the axis numbers stand on their ticks.
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "window_graph.h"
#include "window_page.h"

namespace talvo::test::axis_ranges_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// Curve 1 drawn as cross markers only, without a line or error boxes.
const std::string kCrossMarkers = "CURVE STYLES\n1\n1\nNO\nYES\n2\n\n\n\n\nNO\n";

// The answers that read a two-column scan file, x then y.
std::string read_scan(const std::string& file) {
  return "INPUT DATA\n1-D ASCII FREE FORMAT\n" + file + "\n\n0\n0\n0\n1\n2\n";
}

// The straight strokes of a printed page: horizontal and vertical lines
// ("length x y hl", "length x y vl") and two-point polylines
// ("x1 y1 x2 y2 2 pl").
struct Strokes {
  std::vector<int> straight;  // lengths of the hl and vl lines
  std::vector<std::pair<int, int>> slanted;  // |dx|, |dy| of the two-point polylines
};

Strokes strokes_of(const std::string& postscript) {
  Strokes s;
  for (const std::string& line : split_lines(postscript)) {
    int a = 0, b = 0, c = 0, d = 0, n = 0;
    char op[3] = {};
    if (std::sscanf(line.c_str(), "%d %d %d %2s", &a, &b, &c, op) == 4 &&
        (std::string(op) == "hl" || std::string(op) == "vl")) {
      s.straight.push_back(a);
    } else if (std::sscanf(line.c_str(), "%d %d %d %d %d %2s", &a, &b, &c, &d, &n, op) == 6 && n == 2 &&
               std::string(op) == "pl") {
      s.slanted.emplace_back(std::abs(a - c), std::abs(b - d));
    }
  }
  return s;
}

// The point lists of the polylines of a page ("x y x y ... n pl", written
// over several lines), each as x, y, x, y, ...
std::vector<std::vector<int>> point_lists(const std::string& postscript) {
  std::vector<std::vector<int>> lists;
  std::vector<int> pending;
  for (const std::string& line : split_lines(postscript)) {
    std::istringstream in(line);
    std::vector<int> numbers;
    std::string word;
    bool all_numbers = true;
    while (in >> word) {
      char* end = nullptr;
      const long value = std::strtol(word.c_str(), &end, 10);
      if (*end != '\0') {
        all_numbers = false;
        break;
      }
      numbers.push_back(static_cast<int>(value));
    }
    if (all_numbers) {
      pending.insert(pending.end(), numbers.begin(), numbers.end());
      continue;
    }
    if (word == "pl" && line.size() > 3 && line.compare(line.size() - 3, 3, " pl") == 0 && !numbers.empty()) {
      numbers.pop_back();  // the count
      pending.insert(pending.end(), numbers.begin(), numbers.end());
      lists.push_back(pending);
    }
    pending.clear();
  }
  return lists;
}

// The strokes of a page of crosses or stars of size 1 over a graph's frame:
// at least `least` straight strokes shorter than the frame's axis lines
// (ticks, some 79 device units long for large ones and 40 for small ones,
// and the upright strokes of stars), each at least 35 long, and every
// slanted stroke (a diagonal of a marker) some 55 units wide and high.
void expect_whole_strokes(const Strokes& s, int least) {
  int short_strokes = 0;
  for (int length : s.straight) {
    if (length > 200) continue;  // the axis lines of the frame
    ++short_strokes;
    EXPECT_GE(length, 35) << "a tick or a marker stroke of length " << length;
  }
  EXPECT_GE(short_strokes, least);
  for (const auto& [dx, dy] : s.slanted) {
    EXPECT_NEAR(dx, 55, 3);
    EXPECT_NEAR(dy, 55, 3);
  }
}

// Nine values each of scans whose spread is narrow beside their size, or
// tiny in itself: the frame's ticks (large ones some 79 device units long,
// small ones some 40) keep their length, and each of the nine crosses is
// two slanted strokes some 55 units wide and high, not a flat dash.
TEST_F(ProgramRun, PrintedTicksAndMarkersKeepTheirSizeOnNarrowRanges) {
  struct Scan {
    const char* file;
    const char* values[9];
  } scans[] = {
      // Two single-precision steps apart at 128.
      {"at_128.txt", {"128", "128.00002", "128", "128.00002", "128", "128.00002", "128", "128.00002", "128"}},
      {"small.txt", {"2.0E-6", "2.1E-6", "2.2E-6", "2.3E-6", "2.4E-6", "2.5E-6", "2.6E-6", "2.7E-6", "2.8E-6"}},
      {"below_one.txt",
       {"0.99991", "0.99992", "0.99993", "0.99994", "0.99995", "0.99996", "0.99997", "0.99998", "0.99999"}},
  };
  std::string commands = kCrossMarkers;
  for (const Scan& scan : scans) {
    std::ofstream out(folder_ / scan.file);
    for (int i = 0; i < 9; ++i) out << i + 1 << " " << scan.values[i] << "\n";
    commands += read_scan(scan.file) + "PLOT DATA\nPRINT GRAPHICS\n" + scan.file + ".ps\nEND GRAPHICS FILE\n";
  }
  const Outcome r = run("-key -dim64x64 -com", commands + "EXIT\nyes\n", true, kEnvironment);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  for (const Scan& scan : scans) {
    SCOPED_TRACE(scan.file);
    const Strokes s = strokes_of(read_file(folder_ / (std::string(scan.file) + ".ps")));
    EXPECT_EQ(s.slanted.size(), 18u) << "crosses drawn as dashes";
    expect_whole_strokes(s, 20);
  }
}

// The predicted fibre pattern of reflections on the equator only: film y
// positions that differ by single-precision steps about the beam centre at
// 128, printed with the pattern's star markers. The y axis spans a few
// hundred steps; every tick and every stroke of the stars keeps its length.
TEST_F(ProgramRun, APredictedPatternOnOneLinePrintsWithWholeTicksAndMarkers) {
  const std::string commands =
      "CREATE DATA\n256\n256\nGEOMETRY (EXPERIMENT)\nKEYBOARD\n128\n128\n1\n100\n100\n100\n0\n0\n0\n"
      "DIFFRACTION PATTERN\n0.01\n0.01\n0.05\n90\n90\n0\n0\n90\n0\n-5\n5\n-5\n5\n0\n0\nNO\nYES\npattern.ps\n";
  const Outcome r = run("-key -dim256x256 -com", commands + "EXIT\nyes\n", true, kEnvironment);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  const std::string page = read_file(folder_ / "pattern.ps");
  ASSERT_NE(page.find("(128.0000)"), std::string::npos) << text_of(r);
  const Strokes s = strokes_of(page);
  EXPECT_GE(s.slanted.size(), 20u) << "stars drawn without their diagonals";
  expect_whole_strokes(s, 100);
}

// 60 points all at x = 3.0: the x range is opened about 3.0 as a range of
// equal y values is, and the curve is drawn and printed without a status.
TEST_F(ProgramRun, ACurveAtOneXPositionIsDrawnOverAnOpenedRange) {
  {
    std::ofstream out(folder_ / "upright.txt");
    for (int i = 1; i <= 60; ++i) out << "3.0 " << i << "\n";
  }
  const Outcome r = run("-key -dim64x64 -com",
                        read_scan("upright.txt") + "PLOT DATA\nPRINT GRAPHICS\nupright.ps\nEND GRAPHICS FILE\nEXIT\nyes\n",
                        true, kEnvironment);
  EXPECT_EQ(r.exit_code, 0);
  const std::string console = text_of(r);
  EXPECT_EQ(console.find("GS_MPLOT"), std::string::npos) << console;
  EXPECT_EQ(console.find("STATUS"), std::string::npos) << console;
  const std::string page = read_file(folder_ / "upright.ps");
  for (const char* number : {"(2.990)", "(3.000)", "(3.010)"})
    EXPECT_NE(page.find(number), std::string::npos) << number;
  // The curve is drawn upright at the middle of the x range: its 60 points
  // all have the same x.
  const std::vector<std::vector<int>> lists = point_lists(page);
  std::vector<int> xs;
  for (const std::vector<int>& list : lists)
    if (list.size() == 120)
      for (std::size_t i = 0; i < list.size(); i += 2) xs.push_back(list[i]);
  ASSERT_EQ(xs.size(), 60u) << console;
  for (int x : xs) EXPECT_EQ(x, xs.front());
}

// What the window shows of a graph: the rows of the frame's lower and upper
// edge (the rows that are dark over most of the graph's middle), the boxes
// of the markers between them in the middle fifth of the page's width
// (runs of columns with dark pixels), and the rows just above the lower edge
// that the ticks reach.
struct GraphPicture {
  int bottom = -1;
  int top = -1;
  std::vector<Box> markers;
  int ticks_up = 0;
};

GraphPicture graph_of(const Picture& p) {
  GraphPicture g;
  const int left = p.width * 2 / 5;
  const int right = p.width * 3 / 5;
  for (int y = 0; y < p.height; ++y) {
    int n = 0;
    for (int x = left; x < right; ++x) n += dark(p.at(x, y)) ? 1 : 0;
    if (n < (right - left) * 9 / 10) continue;
    if (g.top < 0) g.top = y;
    g.bottom = y;
  }
  if (g.top < 0 || g.bottom - g.top < 10) return g;
  // The ticks reach in from the edges some 1 % of the page's height; the
  // markers lie in the middle of the graph, some 9 % of the page's width
  // apart.
  const int reach = std::max(2, p.height / 100);
  for (int x = left; x < right; ++x) {
    int high = p.height;
    int low = -1;
    for (int y = g.top + 2 * reach; y < g.bottom - 2 * reach; ++y) {
      if (!dark(p.at(x, y))) continue;
      high = std::min(high, y);
      low = std::max(low, y);
    }
    if (low < 0) continue;
    if (!g.markers.empty() && g.markers.back().right >= x - 2) {
      Box& box = g.markers.back();
      box.right = x;
      box.high = std::min(box.high, high);
      box.low = std::max(box.low, low);
    } else {
      g.markers.push_back(Box{x, x, high, low});
    }
  }
  // A marker cut by the band's side is not measured: where it stands
  // depends on the room the axis numbers take at that size.
  std::erase_if(g.markers, [&](const Box& b) { return b.left == left || b.right == right - 1; });
  for (int y = g.bottom - reach + 1; y < g.bottom; ++y) {
    bool any = false;
    for (int x = left; x < right; ++x) any = any || dark(p.at(x, y));
    g.ticks_up += any ? 1 : 0;
  }
  return g;
}

// Values two single-precision steps apart at 128, drawn as crosses in the
// window and the window resized as the user does to 283 x 400 and 1200 x
// 1000: at each size the crosses stand as high as they are wide, neither
// flat nor drawn out by positions that snap to a coarse grid, and the ticks
// of the x axis rise from the frame's lower edge.
TEST_F(ProgramRun, TicksAndMarkersOfANarrowRangeKeepTheirSizeInTheWindow) {
  std::signal(SIGPIPE, SIG_IGN);
  {
    std::ofstream out(folder_ / "at_128.txt");
    for (int i = 1; i <= 9; ++i) out << i << (i % 2 == 0 ? " 128.00002\n" : " 128\n");
  }
  input_source_ = folder_ / "typed";
  Outcome r;
  std::thread program;
  std::FILE* typed = start_typed_run(input_source_, program, [&] { r = run("-key -dim64x64 -com", "", true, kEnvironment); });
  ASSERT_NE(typed, nullptr);
  std::fputs((kCrossMarkers + read_scan("at_128.txt") + "PLOT DATA\n").c_str(), typed);
  std::fflush(typed);
  const auto graph_at = [](int height) {
    return [height](const Picture& p) { return p.height == height && graph_of(p).markers.size() >= 2; };
  };
  struct Size {
    int width, height;
    Picture picture;
    bool looked = false;
  } sizes[] = {{500, 707, {}, false}, {283, 400, {}, false}, {1200, 1000, {}, false}};
  bool ok = true;
  for (Size& size : sizes) {
    if (size.width != 500) ok = ok && resize_window(kWindowTitle, size.width, size.height, 10000);
    size.looked = ok && capture_when(kWindowTitle, size.picture, graph_at(size.height), 60000);
    ok = size.looked;
  }
  std::fputs("EXIT\nyes\n", typed);
  std::fclose(typed);
  program.join();
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    ASSERT_TRUE(size.looked) << "the graph was not drawn at this size\n" << text_of(r);
    save_picture(size.picture, "narrow_" + std::to_string(size.height) + ".ppm");
    const GraphPicture g = graph_of(size.picture);
    // A cross is 0.0071 of the page's height across each way.
    const int cross = static_cast<int>(0.0071 * size.picture.height);
    EXPECT_GE(g.markers.size(), 2u);
    for (const Box& box : g.markers) {
      EXPECT_NEAR(box.width(), cross, 2) << "a cross at column " << box.left;
      EXPECT_NEAR(box.height(), box.width(), 1) << "a cross at column " << box.left;
    }
    EXPECT_GE(g.ticks_up, std::max(1, size.height / 100 - 2)) << "ticks without length";
  }
}

// The scan over a few single-precision steps drawn as a red line through
// blue circles, in the window of 500 x 707 and resized as the user does to
// 1200 x 1000: at both sizes the line passes through the centre of every
// circle, and every number of both axes stands on its large tick, as they
// do on ordinary ranges.
TEST_F(ProgramRun, LinesAndNumbersOfANarrowRangeStandWhereTheirMarkersAndTicksDoInTheWindow) {
  std::signal(SIGPIPE, SIG_IGN);
  struct Scan {
    const char* file;
    const char* rows[9];
  } scans[] = {
      {"steps.txt",
       {"332163.81 -27.70004", "332163.84 -27.70003", "332163.88 -27.70001", "332163.84 -27.69999",
        "332163.81 -27.69998", "332163.88 -27.69996", "332163.84 -27.69994", "332163.81 -27.69992",
        "332163.88 -27.69990"}},
      {"ordinary.txt", {"0 10", "1 35", "2 20", "3 70", "4 55", "5 90", "6 40", "7 65", "8 15"}},
  };
  for (const Scan& scan : scans) {
    std::ofstream out(folder_ / scan.file);
    for (const char* row : scan.rows) out << row << "\n";
  }
  input_source_ = folder_ / "typed";
  Outcome r;
  std::thread program;
  std::FILE* typed = start_typed_run(input_source_, program, [&] { r = run("-key -dim64x64 -com", "", true, kEnvironment); });
  ASSERT_NE(typed, nullptr);
  // Curve 1: a red straight line, blue circles of twice the usual size.
  std::fputs("CURVE STYLES\n1\n1\nYES\n1\nRED\n\nNO\n0\nYES\n4\nBLUE\n2\n\nNO\nNO\n", typed);
  struct Look {
    const char* scan;
    int width, height;
    Picture picture;
    bool looked = false;
  } looks[] = {{"steps.txt", 500, 707, {}, false},
               {"steps.txt", 1200, 1000, {}, false},
               {"ordinary.txt", 1200, 1000, {}, false}};
  bool ok = true;
  std::string shown;
  const Picture* before = nullptr;
  for (Look& look : looks) {
    const bool fresh = look.scan != shown;
    if (fresh) {
      std::fputs((read_scan(look.scan) + "PLOT DATA\n").c_str(), typed);
      std::fflush(typed);
      shown = look.scan;
    }
    if (look.width != 500 && !fresh) ok = ok && resize_window(kWindowTitle, look.width, look.height, 10000);
    // A fresh graph is the one drawn once the one before has gone.
    look.looked = ok && capture_when(kWindowTitle, look.picture, [&](const Picture& p) {
      return p.height == look.height && placed_graph(p).circles >= 9 && !(fresh && before && p.rgb == before->rgb);
    }, 60000);
    ok = look.looked;
    before = &look.picture;
  }
  std::fputs("EXIT\nyes\n", typed);
  std::fclose(typed);
  program.join();
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  for (const Look& look : looks) {
    SCOPED_TRACE(std::string(look.scan) + " at " + std::to_string(look.width) + " x " + std::to_string(look.height));
    ASSERT_TRUE(look.looked) << "the graph was not drawn\n" << text_of(r);
    save_picture(look.picture, std::string("placed_") + look.scan + "_" + std::to_string(look.height) + ".ppm");
    const PlacedGraph g = placed_graph(look.picture);
    EXPECT_EQ(g.circles, 9);
    // Doubled pixels: the line within one pixel of each circle's centre
    // and each number's middle within two of its tick.
    EXPECT_LE(g.furthest_line, 2) << "the line passes beside a circle";
    EXPECT_GE(g.x_numbers.size(), 3u);
    EXPECT_GE(g.y_numbers.size(), 3u);
    EXPECT_LE(furthest_from_ticks(g.x_numbers, g.x_ticks), 4) << "an x number beside its tick";
    EXPECT_LE(furthest_from_ticks(g.y_numbers, g.y_ticks), 4) << "a y number beside its tick";
  }
}

}  // namespace
}  // namespace talvo::test::axis_ranges_window_test
