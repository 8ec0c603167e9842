// End-to-end run of the 3-D surface view in the program's window: an input
// macro enters the image processing interface, inputs a 1024 by 1024
// native image and opens DISPLAY, 3-D SURFACE; the default view shows the
// whole plate, its peak and the title on the page, with a margin.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "window_clicks.h"
#include "window_page.h"

namespace talvo::test::surface_view_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string& kTitle = kWindowTitle;

// The columns and the top row of the drawing above the menu at the foot of
// the page: what differs from the page's white.
struct Extent {
  int left = 0;
  int right = -1;
  int top = 0;
};
Extent drawing_extent(const Picture& p) {
  Extent e;
  e.left = p.width;
  e.top = p.height;
  for (int y = 0; y < pixel_y(0.17f); ++y)
    for (int x = 0; x < p.width; ++x)
      if ((p.at(x, y) & 0xFFFFFFu) != 0xFFFFFFu) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
      }
  return e;
}

TEST_F(ProgramRun, TheDefaultSurfaceViewShowsTheWholePlate) {
  const Outcome made = run("-nogr -dim1024x1024",
                           "CREATE DATA\n1024\n1024\nGAUSSIAN\n512\n512\n1000\n0\n150\n150\n"
                           "OUTPUT DATA\nTALVO STANDARD FORMAT\nplate.tvo\nEXIT\nyes\n");
  ASSERT_EQ(made.exit_code, 0);
  std::ofstream(folder_ / "surface.mac", std::ios::binary)
      << "IMAGE PROCESSING (GENERAL)\nINPUT\nplate.tvo\nDISPLAY\n3-D SURFACE\n";

  Outcome r;
  std::thread program([&] { r = run("-dim1024x1024 -macsurface.mac", "", true, kEnvironment); });
  // The macro ends in the surface view's menu, which waits for the mouse.
  const bool menu = wait_for_yellow(kTitle, {item_pixel(1), item_pixel(17)}, true, 120000);
  // The display menu before it has the same boxes: the picture is taken
  // once it has stayed the same for a while.
  Picture p;
  std::vector<unsigned long> before;
  const bool looked = menu && capture_when(
                                  kTitle, p,
                                  [&before](const Picture& q) {
                                    const bool settled = q.rgb == before && drawing_extent(q).right > 0;
                                    before = q.rgb;
                                    if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                                    return settled;
                                  },
                                  60000);
  // The run ends on the window's close, asked and confirmed.
  close_window(kTitle, 5000);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  close_window(kTitle, 5000);
  program.join();
  ASSERT_TRUE(looked) << "the surface view was not drawn";
  save_picture(p, "surface_view.ppm");
  const Extent e = drawing_extent(p);
  // A margin of a fiftieth of the page on the left and right, and the
  // title's line at the top.
  const int margin = p.width / 50;
  EXPECT_GE(e.left, margin) << "the plate is cut at the left edge";
  EXPECT_LE(e.right, p.width - 1 - margin) << "the plate is cut at the right edge";
  EXPECT_GE(e.top, 2) << "the drawing is cut at the top";
}

}  // namespace
}  // namespace talvo::test::surface_view_window_test
