// A page of the graphics system drawn again from the page record after the
// user resizes the window while the program waits for a typed line: a
// contour plot, read back from the real window on the virtual display and compared pixel
// by pixel with the same page drawn afresh at the new size.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/lowlevel/input_services.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/graphs/contours.h"
#include "graphics/system/session/graphics_session.h"
#include "gs_fixture.h"
#include "window_picture.h"
// The window driver's header brings the X11 names; it comes after the test
// framework's.
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::page_redraw_window_test {
namespace {

constexpr int32_t N = 48;

// A peak off the image's centre, towards its first corner, on a tilted
// plane.
IMAGE_RECORD peak() {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = image.size = {N, N};
  image.roi = {1, 1, N, N};
  for (int32_t y = 1; y <= N; ++y)
    for (int32_t x = 1; x <= N; ++x) {
      const float dx = static_cast<float>(x) - 16.0f;
      const float dy = static_cast<float>(y) - 14.0f;
      image.data.push_back(100.0f * std::exp(-(dx * dx + dy * dy) / 40.0f) + 0.3f * static_cast<float>(y));
    }
  for (int32_t i = 0; i < N; ++i) {
    image.XAXIS.push_back(static_cast<float>(i) + 0.5f);
    image.YAXIS.push_back(static_cast<float>(i) + 0.5f);
  }
  image.title = "Peak";
  image.x_axis_label = "X";
  image.y_axis_label = "Y";
  image.z_axis_label = "Height";
  return image;
}

struct Picture {
  std::vector<uint32_t> colours;
  int width = 0;
  int height = 0;
  void save(const std::string& name) const { save_window_picture(name, colours, width, height); }
};

Picture read_window() {
  Picture p;
  EXPECT_TRUE(x11_read_colours(true, p.colours, p.width, p.height));
  return p;
}

// The share of the pixels of two pictures of one size that differ.
double differing(const Picture& a, const Picture& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.colours.size(); ++i) n += a.colours[i] != b.colours[i];
  return static_cast<double>(n) / static_cast<double>(a.colours.size());
}

using PageRedrawInTheWindow = GsTest;

// Draws the page, resizes the window as the user does while the program
// waits for a line (the service it runs then draws the page again from the
// record), and compares that with the page drawn afresh at the new size;
// the share of differing pixels must stay below `allowed`.
template <typename Draw>
void expect_redrawn_as_afresh(const std::string& name, Draw draw, double allowed, int32_t& status) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  GS_COLOURS(status);
  const auto page = [&] {
    PG_CLEAR(status);
    x11_fill_surface_white();
    draw(status);
  };
  page();
  GS_UPDATE(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const Picture before = read_window();

  X11Surface& s = x11_surface();
  XResizeWindow(s.display, s.window, 600, 849);
  XSync(s.display, False);
  x11_serve_exposes();
  const Picture redrawn = read_window();
  ASSERT_EQ(redrawn.width, 600);
  ASSERT_EQ(redrawn.height, 849);

  page();
  GS_UPDATE(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const Picture afresh = read_window();
  ASSERT_EQ(afresh.width, 600);
  const double share = differing(redrawn, afresh);
  EXPECT_LE(share, allowed) << name << ": " << share * 100.0 << "% of the pixels differ from the page drawn afresh";
  // Not a blank page matching a blank page: the drawing is there.
  EXPECT_GT(differing(afresh, Picture{std::vector<uint32_t>(afresh.colours.size(), afresh.colours[0]), 600, 849}),
            0.005)
      << name;
  if (share > allowed) {
    before.save(name + "_before.ppm");
    redrawn.save(name + "_redrawn.ppm");
    afresh.save(name + "_afresh.ppm");
  }
}

// The axis numbers are laid out for the window's size: at another size a
// page drawn afresh may leave out other numbers and take other room for
// them than the page drawn again from the record, so the plot is compared
// without them.
void number_axes(bool draw, int32_t& status) {
  for (const bool x_axis : {true, false}) {
    bool drawn = false;
    int32_t font = 1, colour = 1, field = 0, fraction = 0;
    float height = 0.0f, width = 0.0f, spacing = 0.0f;
    bool shortening = false, constant = false;
    if (x_axis) {
      GS_INQ_XAXISENUM(drawn, font, colour, height, width, spacing, field, fraction, shortening, constant, status);
      GS_SET_XAXISENUM(draw, font, colour, height, width, spacing, field, fraction, shortening, constant, status);
    } else {
      GS_INQ_YAXISENUM(drawn, font, colour, height, width, spacing, field, fraction, shortening, constant, status);
      GS_SET_YAXISENUM(draw, font, colour, height, width, spacing, field, fraction, shortening, constant, status);
    }
  }
}

TEST_F(PageRedrawInTheWindow, AContourPlotDrawnAgainAfterAResizeIsThePlotDrawnAfresh) {
  const IMAGE_RECORD image = peak();
  expect_redrawn_as_afresh("contours", [&](int32_t& s) {
    number_axes(false, s);
    GS_2DCONTOUR(image, s);
  }, 0.0, status);
}

}  // namespace
}  // namespace talvo::test::page_redraw_window_test
