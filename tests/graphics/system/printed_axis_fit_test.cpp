// Graphs of values close together printed to PostScript in the default
// portrait graph position, and images with their colour scale bars, 3-D
// surfaces and line plots printed on portrait and landscape sheets:
// everything the page marks, the long numbers of the axes and the axis
// labels beside them included, lies within the 18 point margins of the
// sheet, as Ghostscript's bounding-box device finds it.
#include <array>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "graphics/system/three_d/surface_3d.h"
#include "graphics/system/three_d/view_3d.h"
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

IMAGE_RECORD printed_image(int32_t nx, int32_t ny, float top) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = {nx, ny};
  image.size = {nx, ny};
  image.roi = {1, 1, nx, ny};
  image.data.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  for (int32_t y = 0; y < ny; ++y)
    for (int32_t x = 0; x < nx; ++x)
      image.data[static_cast<std::size_t>(y * nx + x)] = top * static_cast<float>((x * 7 + y * 3) % 23 + 1) / 23.0f;
  for (int32_t x = 0; x < nx; ++x) image.XAXIS.push_back(static_cast<float>(x) + 0.5f);
  for (int32_t y = 0; y < ny; ++y) image.YAXIS.push_back(static_cast<float>(y) + 0.5f);
  image.title = "Detector image";
  image.x_axis_label = "X pixels";
  image.y_axis_label = "Y pixels";
  image.z_axis_label = "Intensity (counts)";
  return image;
}

TEST_F(PrintedAxisFit, ImagesSurfacesAndLinePlotsStayWithinTheMargins) {
  struct Kind {
    const char* what;
    std::function<void(int32_t&)> draw;
  };
  const std::vector<Kind> kinds = {
      {"image with its colour scale bar", [](int32_t& s) { GS_2DMIMAGE(printed_image(120, 100, 60000.0f), s); }},
      {"image with a logarithmic colour scale bar",
       [](int32_t& s) {
         PG_SET_LOGZSCALING(true, s);
         GS_2DMIMAGE(printed_image(100, 120, 0.0047f), s);
         PG_SET_LOGZSCALING(false, s);
       }},
      {"3-D surface",
       [](int32_t& s) {
         GS_SET_3DAXES(true, true, true, s);
         GS_SET_3DVIEW({-15.0f, -12.0f, -12.5f, 0.7f, 0.45f, 30.0f * 27.5f, -27.5f, -27.5f, 27.5f, 27.5f,
                        25.0f / 60000.0f},
                       s);
         GS_3DSURFACE(printed_image(30, 24, 60000.0f), s);
       }},
      {"3-D line plot",
       [](int32_t& s) {
         ConsoleCapture warnings;
         GS_3DLINES(true, printed_image(40, 12, 123456.0f), s);
       }},
  };
  for (const bool landscape : {false, true}) {
    GS_CLOSE_GRAPHICS(status);
    set_program_arguments(landscape ? std::vector<std::string>{"talvo", "-land"} : std::vector<std::string>{"talvo"});
    GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
    ASSERT_EQ(status, STATUS_GOOD);
    GS_CAL_COLOURS(status);
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(k.what) + (landscape ? " on a landscape sheet" : " on a portrait sheet"));
      const std::string name = "printed_kind_fit.ps";
      std::remove(name.c_str());
      fake_x11().events = {enter_line(name)};
      bool open = false;
      GS_ON_PRINT(true, open, status);
      ASSERT_TRUE(open);
      // The graph page position the program takes for the page's shape.
      if (landscape)
        GS_SET_GPP(0.08f, 0.15f, 0.75f, 0.6271f, status);
      else
        GS_SET_GPP(0.08f, 0.3529f, 0.6271f, 0.92f, status);
      k.draw(status);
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
  }
}

}  // namespace
}  // namespace talvo::test::printed_axis_fit_test
