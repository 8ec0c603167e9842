// Graphs of values close together printed to PostScript in the default
// portrait graph position: everything the page marks, the long numbers of
// the axes and the axis labels beside them included, lies within the 18
// point margins of the sheet, as Ghostscript's bounding-box device finds it.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::printed_axis_fit_test {
namespace {

using PrintedAxisFit = GsDrawingTest;

std::vector<float> nine_steps(float first, float step) {
  std::vector<float> v;
  for (int i = 0; i < 9; ++i) v.push_back(first + static_cast<float>(i) * step);
  return v;
}

TEST_F(PrintedAxisFit, NumbersAndLabelsStayWithinTheMargins) {
  struct Case {
    const char* what;
    std::vector<float> x;
    std::vector<float> y;
  };
  const std::vector<Case> cases = {
      {"ten-character y numbers", nine_steps(1.0f, 1.0f), nine_steps(-0.3249971f, 0.00000045f)},
      {"seven-digit x numbers", nine_steps(1.234561f, 0.000001f), nine_steps(1.0f, 1.0f)},
      {"x numbers close together", nine_steps(0.4990f, 0.0002f), nine_steps(1.0f, 1.0f)},
      {"powers of ten on both axes", nine_steps(2.0e-6f, 0.1e-6f), nine_steps(-9999.9f, 0.1f)},
      {"short numbers", nine_steps(0.0f, 10.0f), nine_steps(0.0f, 100.0f)},
  };
  GS_CAL_COLOURS(status);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "printed_axis_fit.ps";
    std::remove(name.c_str());
    fake_x11().events = {enter_line(name)};
    bool open = false;
    GS_ON_PRINT(true, open, status);
    ASSERT_TRUE(open);
    // The graph page position of a portrait page.
    GS_SET_GPP(0.08f, 0.3928933f, 0.7071f - 0.08f, 0.92f, status);
    GS_SET_AUTODDR(true, true, true, true, status);
    GS_SET_XLTICKS(true, 0.0f, 1.0f, 0, status);
    GS_SET_YLTICKS(true, 0.0f, 1.0f, 0, status);
    GS_XYSGRAPH(9, 1, 9, c.x.data(), c.y.data(), "A scan", "Position", "Intensity", status);
    GS_OFF_PRINT(status);
    GS_CLOSE_PS(status);
    ASSERT_EQ(status, STATUS_GOOD);
    std::vector<std::array<double, 4>> boxes;
    std::string errors;
    ASSERT_TRUE(ghostscript_marked_boxes(name, boxes, errors)) << errors;
    ASSERT_EQ(boxes.size(), 1u) << errors;
    const std::array<double, 4>& b = boxes[0];
    // An A4 sheet is 595 by 842 points.
    EXPECT_GE(b[0], 18.0);
    EXPECT_GE(b[1], 18.0);
    EXPECT_LE(b[2], 595.0 - 18.0);
    EXPECT_LE(b[3], 842.0 - 18.0);
  }
}

}  // namespace
}  // namespace talvo::test::printed_axis_fit_test
