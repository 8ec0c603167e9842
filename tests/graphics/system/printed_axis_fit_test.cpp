// Graphs of values close together printed to PostScript in the default
// portrait graph position, and images with their colour scale bars, 3-D
// surfaces and line plots printed on portrait and landscape sheets:
// everything the page marks, the long numbers of the axes and the axis
// labels beside them included, lies within the 18 point margins of the
// sheet, as Ghostscript's bounding-box device finds it; the ends of an axis
// keep their numbers.
#include <array>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "axis_kinds.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "gs_drawing_fixture.h"
#include "support/file_text.h"

namespace talvo::test::printed_axis_fit_test {
namespace {

using PrintedAxisFit = GsDrawingTest;

// Prints what the call draws in the graph page position given, and finds
// everything the page marks within the 18 point margins of the sheet (an
// A4 sheet is 595 by 842 points).
void expect_printed_within_margins(const GS_REGION& gpp, const std::function<void(int32_t&)>& draw,
                                   int32_t& status) {
  const std::string name = "printed_axis_fit.ps";
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  GS_SET_GPP(gpp.x_min, gpp.y_min, gpp.x_max, gpp.y_max, status);
  draw(status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::vector<std::array<double, 4>> boxes;
  std::string errors;
  ASSERT_TRUE(ghostscript_marked_boxes(name, boxes, errors)) << errors;
  ASSERT_EQ(boxes.size(), 1u) << errors;
  const std::array<double, 4>& b = boxes[0];
  EXPECT_GE(b[0], 18.0);
  EXPECT_GE(b[1], 18.0);
  EXPECT_LE(b[2], 595.0 - 18.0);
  EXPECT_LE(b[3], 842.0 - 18.0);
}

TEST_F(PrintedAxisFit, NumbersAndLabelsStayWithinTheMargins) {
  struct Case {
    const char* what;
    std::vector<float> x;
    std::vector<float> y;
  };
  const std::vector<Case> cases = {
      {"ten-character y numbers", kind_steps(1.0f, 1.0f), kind_steps(-0.3249971f, 0.00000045f)},
      {"seven-digit x numbers", kind_steps(1.234561f, 0.000001f), kind_steps(1.0f, 1.0f)},
      {"x numbers close together", kind_steps(0.4990f, 0.0002f), kind_steps(1.0f, 1.0f)},
      {"powers of ten on both axes", kind_steps(2.0e-6f, 0.1e-6f), kind_steps(-9999.9f, 0.1f)},
      {"short numbers", kind_steps(0.0f, 10.0f), kind_steps(0.0f, 100.0f)},
  };
  GS_CAL_COLOURS(status);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The graph page position of a portrait page.
    expect_printed_within_margins({0.08f, 0.3928933f, 0.7071f - 0.08f, 0.92f}, [&](int32_t& s) {
      GS_SET_AUTODDR(true, true, true, true, s);
      GS_SET_XLTICKS(true, 0.0f, 1.0f, 0, s);
      GS_SET_YLTICKS(true, 0.0f, 1.0f, 0, s);
      GS_XYSGRAPH(9, 1, 9, c.x.data(), c.y.data(), "A scan", "Position", "Intensity", s);
    }, status);
  }
}

TEST_F(PrintedAxisFit, ImagesSurfacesAndLinePlotsStayWithinTheMargins) {
  std::vector<AxisKind> kinds = axis_kinds_of("image");
  for (const char* file : {"surface", "lines"})
    for (const AxisKind& k : axis_kinds_of(file)) kinds.push_back(k);
  for (const bool landscape : {false, true}) {
    GS_CLOSE_GRAPHICS(status);
    set_program_arguments(landscape ? std::vector<std::string>{"talvo", "-land"} : std::vector<std::string>{"talvo"});
    GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
    ASSERT_EQ(status, STATUS_GOOD);
    GS_CAL_COLOURS(status);
    // The graph page position the program takes for the page's shape.
    const GS_REGION gpp = landscape ? GS_REGION{0.08f, 0.15f, 0.75f, 0.6271f} : GS_REGION{0.08f, 0.3529f, 0.6271f, 0.92f};
    for (const AxisKind& k : kinds) {
      SCOPED_TRACE(std::string(k.what) + (landscape ? " on a landscape sheet" : " on a portrait sheet"));
      expect_printed_within_margins(gpp, k.draw, status);
    }
  }
}

// Axes of 0 to 1000 keep the numbers of both ends on paper where their
// ticks crowd: a graph numbered in fifties, and an image of 1000 by 1000
// pixels numbered on all four sides; within the margins.
TEST_F(PrintedAxisFit, AxisEndsKeepTheirNumbers) {
  struct Case {
    const char* what;
    int ends;
    std::function<void(int32_t&)> draw;
  };
  const std::vector<Case> cases = {
      {"graph of 0 to 1000 in fifties", 1,
       [](int32_t& s) {
         const std::vector<float> x = kind_steps(0.0f, 50.0f, 21);
         const std::vector<float> y = kind_steps(1.0f, 1.0f, 21);
         GS_SET_AUTODDR(true, true, true, true, s);
         GS_SET_XLTICKS(false, 0.0f, 50.0f, 21, s);
         GS_XYSGRAPH(21, 1, 21, x.data(), y.data(), "A scan", "Position", "Intensity", s);
       }},
      {"image of 1000 by 1000 pixels", 4,
       [](int32_t& s) { GS_2DMIMAGE(labelled_image(1000, 1000, 1000.0f), s); }},
  };
  GS_CAL_COLOURS(status);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_printed_within_margins({0.08f, 0.3529f, 0.6271f, 0.92f}, c.draw, status);
    const std::string page = read_file("printed_axis_fit.ps");
    int ends = 0;
    for (std::size_t at = page.find("\n(1000)\n"); at != std::string::npos; at = page.find("\n(1000)\n", at + 1)) ++ends;
    EXPECT_GE(ends, c.ends) << "an axis of 0 to 1000 without its end number";
  }
}

}  // namespace
}  // namespace talvo::test::printed_axis_fit_test
