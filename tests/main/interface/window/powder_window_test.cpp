// End-to-end run of the powder diffraction interface in the program's
// window: an input macro enters it from the top menu, inputs a calibrant
// image, finds the beam centre, refines the geometry and integrates, and
// ends at the interface's menu with the scan drawn. A second client of the
// display looks at the graph, leaves the interface by a click, looks at the
// top menu and ends the program by clicks.
#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "powder_script.h"
#include "program_run.h"
#include "top_menu_script.h"
#include "window_clicks.h"
#include "window_page.h"

namespace talvo::test::powder_window_test {
namespace {

using namespace powder;

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

bool yellow(unsigned long c) {
  const unsigned long r = (c >> 16) & 0xFF;
  const unsigned long g = (c >> 8) & 0xFF;
  const unsigned long b = c & 0xFF;
  return r > 200 && g > 200 && b < 100;
}

// The local maxima of the drawn curve: in each pixel column of the page
// rectangle, the highest pixel that differs from the background, and the
// columns where that height is a peak above the given share of the
// rectangle's height.
int curve_peaks(const Picture& p, float x0, float y0, float x1, float y1, unsigned long background, float share) {
  const int top = pixel_y(y1);
  const int bottom = pixel_y(y0);
  std::vector<int> height;
  for (int x = pixel_x(x0); x <= pixel_x(x1); ++x) {
    int h = 0;
    for (int y = top; y <= bottom; ++y) {
      if (p.at(x, y) != background) {
        h = bottom - y;
        break;
      }
    }
    height.push_back(h);
  }
  const int limit = static_cast<int>(share * static_cast<float>(bottom - top));
  int peaks = 0;
  for (std::size_t i = 3; i + 3 < height.size(); ++i) {
    const int h = height[i];
    if (h < limit) continue;
    if (h > height[i - 3] && h >= height[i + 3] && h == *std::max_element(height.begin() + static_cast<long>(i) - 3,
                                                                           height.begin() + static_cast<long>(i) + 4))
      ++peaks;
  }
  return peaks;
}

// A point of the face of menu box k left of its centred text.
std::pair<int, int> box_face(int k) { return {item_pixel(k).first - 45, item_pixel(k).second}; }

TEST_F(ProgramRun, PowderInterfaceDrawsTheScanAndTheTopMenuItsBoxes) {
  ASSERT_EQ(run("-nogr -dim200x200", make_tiff("rings.tif")).exit_code, 0);
  fs::remove(defaults_file());
  std::ofstream(folder_ / "powder.mac", std::ios::binary)
      << "POWDER DIFFRACTION (2-D)\n" + input("rings.tif") + calibrate() + integrate();

  Outcome r;
  std::thread program([&] { r = run("-dim200x200 -macpowder.mac", "", true, kEnvironment); });
  // The macro has ended at the interface's menu: its 20 boxes are drawn.
  const bool drawn = wait_for_yellow(kWindowTitle, {box_face(1), box_face(20)}, true, 60000);
  // The scan: a curve over the page background inside the frame of the
  // graph above the menu (clear of the frame and its ticks), with a peak
  // for each of the six rings below 28 degrees; and the page whole, with
  // every box of the menu drawn again after the graph.
  const auto six_peaks = [](const Picture& p) {
    if (curve_peaks(p, 0.095f, 0.36f, 0.615f, 0.905f, p.at(pixel_x(0.005f), pixel_y(0.5f)), 0.3f) != 6) return false;
    for (int k = 1; k <= 20; ++k)
      if (!yellow(p.at(box_face(k).first, box_face(k).second))) return false;
    return true;
  };
  Picture graph;
  const bool looked = drawn && capture_when(kWindowTitle, graph, six_peaks, 30000);
  // "EXIT" leaves for the top menu, which waits for its choice.
  const bool left = drawn && click_on_yellow(kWindowTitle, item_pixel(1).first, item_pixel(1).second, 60000);
  // The whole menu is drawn before the page is read: its first, middle and
  // last boxes.
  const bool top_menu =
      left && wait_for_yellow(kWindowTitle, {top_item_pixel(1), top_item_pixel(9), top_item_pixel(18)}, true, 60000);
  Picture menu;
  const bool menu_looked = top_menu && capture_window(kWindowTitle, menu.width, menu.height, menu.rgb, 60000);
  const bool yes_clicked = menu_looked && exit_from_top_menu(kWindowTitle);
  program.join();

  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_TRUE(drawn) << "the interface's menu was not drawn\n" << out;
  EXPECT_TRUE(looked) << "the scan with its six peaks was not drawn";
  EXPECT_TRUE(yes_clicked) << out;
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(count_containing(r.lines, "INFO: Refined sample to detector distance ="), 2) << out;
  for (const std::string& line : r.lines) {
    EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  }
  if (graph.rgb.empty() || menu.rgb.empty()) return;

  const unsigned long background = graph.at(pixel_x(0.005f), pixel_y(0.5f));
  EXPECT_FALSE(yellow(background));
  EXPECT_EQ(curve_peaks(graph, 0.095f, 0.36f, 0.615f, 0.905f, background, 0.3f), 6);
  // Every box of the menu, and none over the graph.
  for (int k = 1; k <= 20; ++k) EXPECT_TRUE(yellow(graph.at(box_face(k).first, box_face(k).second))) << k;
  EXPECT_FALSE(yellow(graph.at(pixel_x(0.35f), pixel_y(0.6f))));

  // The top menu: its 18 boxes down the left of the lower half.
  for (int k = 1; k <= 18; ++k)
    EXPECT_TRUE(yellow(menu.at(top_item_pixel(k).first, top_item_pixel(k).second))) << k;
  EXPECT_FALSE(yellow(menu.at(pixel_x(0.6f), pixel_y(0.8f))));
}

}  // namespace
}  // namespace talvo::test::powder_window_test
