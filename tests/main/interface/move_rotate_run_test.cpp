// MOVE/ROTATE end to end: images of a constant value turned and moved,
// partly off the array, each written by OUTPUT DATA and read back. By
// triangle re-binning every element holds the value times the area of the
// moved image that covers it, found here by clipping the moved image's
// outline against the element's square, and the console says nothing of
// the cuts; by whole pixels it holds the value once for every pixel whose
// moved centre falls in it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "fileio/native/native_format.h"
#include "program_run.h"
#include "support/capture.h"
#include "support/polygon_overlap.h"

namespace talvo::test::move_rotate_run_test {
namespace {

struct Move {
  const char* name;
  int32_t nx, ny;
  float degrees, x_centre, y_centre, x_shift, y_shift;
  // The answer to the method prompt: 0 by area, 1 by whole pixels.
  int method = 0;
};

// Point p turned about the centre and shifted (pixel coordinates are data
// coordinates here, the axis values being the pixel centres).
Vertex turned(const Move& m, const Vertex& p) {
  const double a = m.degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  return {m.x_centre + m.x_shift + (p.x - m.x_centre) * c - (p.y - m.y_centre) * s,
          m.y_centre + m.y_shift + (p.x - m.x_centre) * s + (p.y - m.y_centre) * c};
}

// The moved image's outline.
std::vector<Vertex> moved_outline(const Move& m) {
  std::vector<Vertex> outline;
  for (const Vertex& p : {Vertex{0, 0}, Vertex{double(m.nx), 0}, Vertex{double(m.nx), double(m.ny)},
                          Vertex{0, double(m.ny)}})
    outline.push_back(turned(m, p));
  return outline;
}

// The number of pixels whose moved centres fall in element (i, j).
int centres_in(const Move& m, int32_t i, int32_t j) {
  int count = 0;
  for (int32_t y = 1; y <= m.ny; ++y)
    for (int32_t x = 1; x <= m.nx; ++x) {
      const Vertex c = turned(m, {x - 0.5, y - 0.5});
      if (c.x > i - 1 && c.x < i && c.y > j - 1 && c.y < j) ++count;
    }
  return count;
}

std::string number(float v) { return std::to_string(v); }

TEST_F(ProgramRun, MoveRotateAddsEachElementTheAreaItCovers) {
  // The reported case, an 8 x 8 image of 100 turned by -90 degrees about
  // (1, 1) and moved by (-1, -1), and its neighbours: other quarter turns,
  // general angles, centres, shifts and array sizes.
  const Move moves[] = {
      {"-90 about (1, 1), moved (-1, -1)", 8, 8, -90, 1, 1, -1, -1},
      {"90 about (1, 1), moved (-1, -1)", 8, 8, 90, 1, 1, -1, -1},
      {"180 about (1, 1)", 8, 8, 180, 1, 1, 0, 0},
      {"-90 about (0, 0), wholly off", 8, 8, -90, 0, 0, 0, 0},
      {"270 about (4, 4), moved (-3, 2)", 8, 8, 270, 4, 4, -3, 2},
      {"-90 about (1, 1) of 5 x 7, moved (-1, -1)", 5, 7, -90, 1, 1, -1, -1},
      {"-90 about (2.5, 3) of 7 x 5, moved (0, -2)", 7, 5, -90, 2.5f, 3, 0, -2},
      {"30 about (1, 1), moved (-1, -1)", 8, 8, 30, 1, 1, -1, -1},
      {"-45 about (0, 0), moved (0.5, 2)", 8, 8, -45, 0, 0, 0.5f, 2},
      {"120 about (3, 4.5) of 6 x 9, moved (-2, -1)", 6, 9, 120, 3, 4.5f, -2, -1},
      // Centres off the image, on every side, turned about where they are.
      {"30 about (9, 9)", 8, 8, 30, 9, 9, 0, 0},
      {"30 about (-1, -1)", 8, 8, 30, -1, -1, 0, 0},
      {"-30 about (9, -1)", 8, 8, -30, 9, -1, 0, 0},
      {"-60 about (-2, 10)", 8, 8, -60, -2, 10, 0, 0},
      {"25 about (3.5, 11) of 6 x 9, moved (1, -2)", 6, 9, 25, 3.5f, 11, 1, -2},
      {"90 about (10, 4) of 7 x 5", 7, 5, 90, 10, 4, 0, 0},
      {"30 about (9, 9) by whole pixels", 8, 8, 30, 9, 9, 0, 0, 1},
      {"37 about (-1, -1) by whole pixels", 8, 8, 37, -1, -1, 0, 0, 1},
      {"-37 about (4, 12) of 5 x 7 by whole pixels", 5, 7, -37, 4, 12, 0, 0, 1},
  };
  std::string script;
  for (std::size_t k = 0; k < std::size(moves); ++k) {
    const Move& m = moves[k];
    script += "CREATE DATA\n" + std::to_string(m.nx) + "\n" + std::to_string(m.ny) + "\nCADD\n100\n" +
              "MOVE/ROTATE\nYES\n" + number(m.degrees) + "\n" + number(m.x_centre) + "\n" + number(m.y_centre) +
              "\n" + number(m.x_shift) + "\n" + number(m.y_shift) + "\n" + std::to_string(m.method) +
              "\n1\n1\n" + std::to_string(m.nx) + "\n" + std::to_string(m.ny) +
              "\nEXCHANGE\nOUTPUT DATA\nTALVO STANDARD FORMAT\nmoved" + std::to_string(k) + ".tvo\n";
  }
  const Outcome r = run("-nogr -dim9x9", script + "EXIT\nyes\n");
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  const std::string text = text_of(r);
  EXPECT_EQ(text.find("should not happen"), std::string::npos) << text;
  EXPECT_EQ(text.find("Three vertices"), std::string::npos) << text;

  for (std::size_t k = 0; k < std::size(moves); ++k) {
    const Move& m = moves[k];
    SCOPED_TRACE(m.name);
    IMAGE_RECORD moved;
    int32_t status = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(9, 9, false, moved, status);
    EXPERIMENT_RECORD experiment;
    std::string name = (folder_ / ("moved" + std::to_string(k) + ".tvo")).string();
    int32_t rc = -1;
    {
      ConsoleCapture quiet;
      FIO_IN_TALVO(true, name, moved, experiment, rc, status);
    }
    ASSERT_EQ(rc, 0) << text;
    ASSERT_EQ(moved.size.x, m.nx);
    ASSERT_EQ(moved.size.y, m.ny);
    const std::vector<Vertex> outline = moved_outline(m);
    for (int32_t j = 1; j <= m.ny; ++j)
      for (int32_t i = 1; i <= m.nx; ++i) {
        const double covered = m.method == 0 ? overlap_area(outline, i - 1, j - 1, i, j) : centres_in(m, i, j);
        const float v = moved.data[moved.index(i, j)];
        EXPECT_NEAR(v, 100.0 * covered, 0.01) << "element " << i << "," << j;
        EXPECT_GE(v, 0.0f) << "element " << i << "," << j;
      }
  }
}

}  // namespace
}  // namespace talvo::test::move_rotate_run_test
