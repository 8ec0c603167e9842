// End-to-end runs that print contour plots of 64 x 48 images read from
// TIFF files of reals, from the keyboard and from the image processing
// interface: images with an infinite pixel, values that are not numbers in
// a block and in whole rows, and masked pixels, whose pages hold every
// line piece between the outermost pixel centres and draw every cell away
// from the bad pixels as the image without them draws it; and ramps across
// ranges whose multiples pass the largest single-precision value, whose
// pages draw ten levels across the plot.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/tiff_file.h"

namespace talvo::test::contour_bad_pixels_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

constexpr int32_t kNx = 64;
constexpr int32_t kNy = 48;
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kLargest = std::numeric_limits<float>::max();

// A peak on a slope, from 0.5 to about 116.
float peak(int32_t x, int32_t y) {
  const float dx = static_cast<float>(x) - 32.0f;
  const float dy = static_cast<float>(y) - 24.0f;
  return 100.0f * std::exp(-(dx * dx + dy * dy) / 200.0f) + 0.5f * static_cast<float>(x);
}

// Pixels given a value of their own: columns x_first..x_last of rows
// y_first..y_last.
struct BadBlock {
  int32_t x_first, y_first, x_last, y_last;
  float value;
};

// A 64 x 48 image of reals written as a TIFF file.
void write_image(const std::string& path, const std::function<float(int32_t, int32_t)>& value,
                 const std::vector<BadBlock>& bad = {}) {
  IMAGE_RECORD image;
  image.dim = image.size = DIM_RECORD{kNx, kNy};
  image.data.assign(static_cast<std::size_t>(kNx) * kNy, 0.0f);
  for (int32_t y = 1; y <= kNy; ++y)
    for (int32_t x = 1; x <= kNx; ++x) image.data[image.index(x, y)] = value(x, y);
  for (const BadBlock& b : bad)
    for (int32_t y = b.y_first; y <= b.y_last; ++y)
      for (int32_t x = b.x_first; x <= b.x_last; ++x) image.data[image.index(x, y)] = b.value;
  write_tiff(path, image, true);
}

// A line piece of a printed page, with its ends in device units.
struct Piece {
  std::string line;
  double x0, y0, x1, y1;
};

// The line pieces of a page in the order written: "dx x y hl", "dy x y vl"
// and "x0 y0 x1 y1 2 pl".
std::vector<Piece> pieces_of(const std::string& page) {
  std::vector<Piece> pieces;
  for (const std::string& line : split_lines(page)) {
    const std::size_t last = line.rfind(' ');
    if (last == std::string::npos) continue;
    const std::string op = line.substr(last + 1);
    std::istringstream words(line.substr(0, last));
    std::vector<double> v;
    for (double d = 0; words >> d;) v.push_back(d);
    if (op == "hl" && v.size() == 3) pieces.push_back({line, v[1], v[2], v[1] + v[0], v[2]});
    if (op == "vl" && v.size() == 3) pieces.push_back({line, v[1], v[2], v[1], v[2] + v[0]});
    if (op == "pl" && v.size() == 5 && v[4] == 2) pieces.push_back({line, v[0], v[1], v[2], v[3]});
  }
  return pieces;
}

// The pieces a page's contours add to the frame, axes and texts: those
// between its start and its end in common with the page of a flat image,
// which has no line.
std::vector<Piece> contour_pieces(const std::vector<Piece>& page, const std::vector<Piece>& frame) {
  std::size_t first = 0;
  while (first < std::min(page.size(), frame.size()) && page[first].line == frame[first].line) ++first;
  std::size_t tail = 0;
  while (first + tail < std::min(page.size(), frame.size()) &&
         page[page.size() - 1 - tail].line == frame[frame.size() - 1 - tail].line)
    ++tail;
  return std::vector<Piece>(page.begin() + static_cast<long>(first), page.end() - static_cast<long>(tail));
}

// The plot's frame in device units, from the page of the flat image: its
// longest horizontal and vertical pieces are its sides, at the outer edges
// of the outermost pixels.
struct Frame {
  double x = 0, y = 0, width = 0, height = 0;
  // The centre of pixel (i, j).
  double centre_x(double i) const { return x + (i - 0.5) * width / kNx; }
  double centre_y(double j) const { return y + (j - 0.5) * height / kNy; }
};

Frame frame_of(const std::vector<Piece>& page) {
  Frame f;
  for (const Piece& p : page) {
    if (p.y0 == p.y1 && p.x1 - p.x0 > f.width) {
      f.width = p.x1 - p.x0;
      f.x = p.x0;
    }
    if (p.x0 == p.x1 && p.y1 - p.y0 > f.height) {
      f.height = p.y1 - p.y0;
      f.y = p.y0;
    }
  }
  return f;
}

// Whether both ends of the piece lie in the rectangle of pixel centres
// (i0, j0) to (i1, j1), with two device units for rounding.
bool within(const Piece& p, const Frame& f, double i0, double j0, double i1, double j1) {
  const auto in = [&](double x, double y) {
    return x >= f.centre_x(i0) - 2 && x <= f.centre_x(i1) + 2 && y >= f.centre_y(j0) - 2 &&
           y <= f.centre_y(j1) + 2;
  };
  return in(p.x0, p.y0) && in(p.x1, p.y1);
}

// The lines of the pieces, those lying in the cells of the bad pixels left
// out.
std::vector<std::string> away_from(const std::vector<Piece>& pieces, const Frame& f,
                                   const std::vector<BadBlock>& bad) {
  std::vector<std::string> lines;
  for (const Piece& p : pieces) {
    const bool near = std::any_of(bad.begin(), bad.end(), [&](const BadBlock& b) {
      return within(p, f, b.x_first - 1, b.y_first - 1, b.x_last + 1, b.y_last + 1);
    });
    if (!near) lines.push_back(p.line);
  }
  return lines;
}

// The commands that print the contour plot of each image, from the
// keyboard or from the image processing interface, to <stem>.ps.
std::string prints(bool keyboard, const std::vector<std::string>& stems) {
  std::string s = keyboard ? "" : "IMAGE PROCESSING (GENERAL)\n";
  for (const std::string& stem : stems) {
    s += keyboard ? "INPUT DATA\nTIFF\n" + stem + ".tif\nCONTOUR PLOT\nPRINT GRAPHICS\n" + stem +
                        ".ps\nEND GRAPHICS FILE\n"
                  : "INPUT\n" + stem + ".tif\nDISPLAY\nCONTOUR PLOT\nPRINT\n" + stem + ".ps\nEXIT\n";
  }
  return s;
}

class ContourBadPixels : public ProgramRun {
 protected:
  // Runs the commands in the window; the run must take every answer and end
  // normally without an error.
  void run_in_window(const std::string& arguments, const std::string& input) {
    const Outcome r = run(arguments, input, true, kEnvironment);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(text_of(r).find("does not correspond"), std::string::npos) << text_of(r);
    EXPECT_EQ(text_of(r).find("ERROR"), std::string::npos) << text_of(r);
    EXPECT_EQ(text_of(r).find("STATUS:"), std::string::npos) << text_of(r);
  }
  std::vector<Piece> page(const std::string& stem) { return pieces_of(read_file(folder_ / (stem + ".ps"))); }
};

TEST_F(ContourBadPixels, CellsAwayFromBadPixelsDrawAsWithoutThemAndNoPieceLeavesThePlot) {
  // Each image with its bad pixels, and the same peak without them: the
  // levels come from the finite pixels, so every cell that holds no bad
  // pixel draws alike on both pages, and the bad pixels' cells draw
  // within the outermost pixel centres (no piece at the plot's corner).
  struct Case {
    const char* stem;
    std::vector<BadBlock> bad;
  };
  const std::vector<Case> cases = {
      {"infinity", {{41, 31, 41, 31, kInf}, {20, 10, 23, 13, kNaN}}},
      {"minus_infinity", {{41, 31, 41, 31, -kInf}, {20, 10, 23, 13, kNaN}}},
      {"corners", {{1, 1, 1, 1, kInf}, {2, 1, 2, 1, -kInf}, {64, 48, 64, 48, -kInf}, {10, 40, 10, 40, kInf}}},
      {"rows", {{1, 1, 64, 1, kNaN}, {1, 30, 64, 31, kNaN}}},
  };
  write_image((folder_ / "flat.tif").string(), [](int32_t, int32_t) { return 7.0f; });
  write_image((folder_ / "peak.tif").string(), peak);
  std::vector<std::string> stems = {"flat", "peak"};
  for (const Case& c : cases) {
    write_image((folder_ / (std::string(c.stem) + ".tif")).string(), peak, c.bad);
    stems.push_back(c.stem);
  }
  for (const bool keyboard : {true, false}) {
    SCOPED_TRACE(keyboard ? "keyboard" : "image processing");
    std::string input = prints(keyboard, stems);
    // The masked pixels of the image processing interface, the peak and
    // the infinity above 60 among them, draw as they are.
    if (!keyboard) {
      input += "INPUT\ninfinity.tif\nMASK\nTHRESHOLD MASK\nNO\n60\nEXIT\n"
               "DISPLAY\nCONTOUR PLOT\nPRINT\nmasked.ps\nEXIT\n";
    }
    input += keyboard ? "EXIT\nyes\n" : "EXIT\nEXIT TALVO\nYES\n";
    run_in_window(keyboard ? "-key -dim64x48 -com" : "-com -dim64x48", input);

    const std::vector<Piece> flat = page("flat");
    const Frame frame = frame_of(flat);
    ASSERT_GT(frame.width, 1000);
    ASSERT_GT(frame.height, 1000);
    const std::vector<Piece> peak_lines = contour_pieces(page("peak"), flat);
    ASSERT_FALSE(peak_lines.empty());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.stem);
      const std::vector<Piece> lines = contour_pieces(page(c.stem), flat);
      int outside = 0;
      int at_corner = 0;
      for (const Piece& p : lines) {
        if (!within(p, frame, 1, 1, kNx, kNy) && ++outside <= 3) ADD_FAILURE() << "off the pixel centres: " << p.line;
        if (p.x0 == p.x1 && p.y0 == p.y1 && std::fabs(p.x0 - frame.x) <= 2 && std::fabs(p.y0 - frame.y) <= 2)
          ++at_corner;
      }
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(at_corner, 0);
      EXPECT_EQ(away_from(lines, frame, c.bad), away_from(peak_lines, frame, c.bad));
    }
    if (!keyboard) {
      const std::string masked = read_file(folder_ / "masked.ps");
      EXPECT_FALSE(masked.empty());
      EXPECT_EQ(split_lines(masked), split_lines(read_file(folder_ / "infinity.ps")));
    }
  }
}

TEST_F(ContourBadPixels, RampsUpToTheLargestValuesDrawTenLevelsAcrossThePlot) {
  // Ramps rising with x across ranges whose multiples, or whose width,
  // pass the largest single-precision value, and a narrow one near it:
  // each page draws ten vertical lines from the first to the last row of
  // pixel centres.
  struct Range {
    const char* stem;
    double low, high;
  };
  const Range ranges[] = {
      {"multiples", 0.0, 1.5e38},
      {"wide", -3e38, 3e38},
      {"widest", -kLargest, kLargest},
      {"narrow", 3e38 - 1e32, 3e38 + 1e32},
  };
  write_image((folder_ / "flat.tif").string(), [](int32_t, int32_t) { return 7.0f; });
  std::vector<std::string> stems = {"flat"};
  for (const Range& r : ranges) {
    write_image((folder_ / (std::string(r.stem) + ".tif")).string(), [&](int32_t x, int32_t) {
      return static_cast<float>(r.low + (r.high - r.low) * (x - 1) / (kNx - 1));
    });
    stems.push_back(r.stem);
  }
  for (const bool keyboard : {true, false}) {
    SCOPED_TRACE(keyboard ? "keyboard" : "image processing");
    run_in_window(keyboard ? "-key -dim64x48 -com" : "-com -dim64x48",
                  prints(keyboard, stems) + (keyboard ? "EXIT\nyes\n" : "EXIT\nEXIT TALVO\nYES\n"));
    const std::vector<Piece> flat = page("flat");
    const Frame frame = frame_of(flat);
    ASSERT_GT(frame.width, 1000);
    for (const Range& r : ranges) {
      SCOPED_TRACE(r.stem);
      // The lines by their places along x, with their lowest and highest
      // ends.
      struct Line {
        double x, bottom, top;
      };
      std::vector<Line> found;
      for (const Piece& p : contour_pieces(page(r.stem), flat)) {
        EXPECT_TRUE(within(p, frame, 1, 1, kNx, kNy)) << "off the pixel centres: " << p.line;
        EXPECT_LE(std::fabs(p.x1 - p.x0), 1.0) << "not vertical: " << p.line;
        const auto line = std::find_if(found.begin(), found.end(), [&](const Line& l) {
          return std::fabs(l.x - p.x0) <= 2;
        });
        if (line == found.end()) {
          found.push_back({p.x0, std::min(p.y0, p.y1), std::max(p.y0, p.y1)});
        } else {
          line->bottom = std::min({line->bottom, p.y0, p.y1});
          line->top = std::max({line->top, p.y0, p.y1});
        }
      }
      EXPECT_EQ(found.size(), 10u);
      for (const Line& l : found) {
        EXPECT_NEAR(l.bottom, frame.centre_y(1), 2) << "line at " << l.x;
        EXPECT_NEAR(l.top, frame.centre_y(kNy), 2) << "line at " << l.x;
      }
    }
  }
}

}  // namespace
}  // namespace talvo::test::contour_bad_pixels_window_test
