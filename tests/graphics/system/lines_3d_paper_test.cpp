// The 3-D line plot printed: images of many shapes and value ranges, the
// numbers of each axis read back from the PostScript page are evenly
// spaced, and Ghostscript finds everything marked within the sheet's
// 18 point margins.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/support/ghostscript.h"
#include "graphics/support/printed_page.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/image_attributes.h"
#include "gs_drawing_fixture.h"
#include "lines_3d_images.h"
#include "support/file_text.h"

namespace talvo::test::lines_3d_paper_test {
namespace {

using Lines3dPaper = GsDrawingTest;

// The numbers of the page by axis: those written at one height along x,
// those at one place across the intensity axis, the rest along the row
// axis; each in the order written.
std::map<std::string, std::vector<double>> axis_numbers(const PrintedPage& page) {
  std::map<int, int> at_y;
  std::map<int, int> at_x;
  std::vector<std::pair<const PrintedText*, double>> numbers;
  for (const PrintedText& t : page.texts) {
    double value = 0.0;
    if (!lines_3d_number(t.text, value)) continue;
    numbers.emplace_back(&t, value);
    ++at_y[t.y];
    ++at_x[t.x];
  }
  std::map<std::string, std::vector<double>> axes;
  for (const auto& [t, value] : numbers) {
    const char* axis = at_y[t->y] > 1 ? "x axis" : at_x[t->x] > 1 ? "intensity axis" : "row axis";
    axes[axis].push_back(value);
  }
  return axes;
}

TEST_F(Lines3dPaper, NumbersAreEvenlySpacedWithinTheMargins) {
  struct Case {
    const char* name;
    int32_t nx;
    int32_t ny;
    float base;
    float span;
  };
  const Case cases[] = {
      {"100x300", 100, 300, 100.0f, 900.0f},  {"300x100", 300, 100, 100.0f, 900.0f},
      {"64x64", 64, 64, 0.0f, 65000.0f},      {"1000x10", 1000, 10, 10.0f, 5.0f},
      {"40x12_tiny", 40, 12, 1.0e-7f, 6.0e-7f},
  };
  GS_CAL_COLOURS(status);
  GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("lines_3d_") + c.name + ".ps";
    print_lines_3d(lines_3d_image(c.nx, c.ny, c.base, c.span), name, status);
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_FALSE(read_file(name).empty());

    const auto axes = axis_numbers(read_printed_page(read_file(name)));
    for (const char* axis : {"x axis", "intensity axis", "row axis"}) {
      const auto found = axes.find(axis);
      const std::vector<double> values = found == axes.end() ? std::vector<double>{} : found->second;
      std::ostringstream shown;
      for (const double v : values) shown << " " << v;
      EXPECT_GE(values.size(), 2u) << axis << " numbered" << shown.str();
      for (std::size_t i = 2; i < values.size(); ++i)
        EXPECT_NEAR(values[i] - values[i - 1], values[1] - values[0], 1e-3 * std::fabs(values[1] - values[0]))
            << axis << " numbered unevenly:" << shown.str();
    }
    std::vector<std::array<double, 4>> boxes;
    std::string errors;
    ASSERT_TRUE(ghostscript_marked_boxes(name, boxes, errors)) << errors;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_GE(boxes[0][0], 18.0);
    EXPECT_GE(boxes[0][1], 18.0);
    EXPECT_LE(boxes[0][2], 595.0 - 18.0);
    EXPECT_LE(boxes[0][3], 842.0 - 18.0);
  }
}

}  // namespace
}  // namespace talvo::test::lines_3d_paper_test
