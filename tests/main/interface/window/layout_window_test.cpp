// End-to-end runs that look at the layout of the program's window: the
// lines of a help box end inside its text panel in the font the window
// draws, and on a landscape page an image's colour scale bar with its
// numbers stands left of the menu strip, also after the window was exposed.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_run.h"
#include "window_clicks.h"
#include "window_page.h"

namespace talvo::test::layout_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string& kTitle = kWindowTitle;

// The most frequent colour of the picture's rectangle (pixels, ends
// included).
unsigned long usual_colour(const Picture& p, int x0, int y0, int x1, int y1) {
  std::vector<unsigned long> colours;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) colours.push_back(p.at(x, y));
  std::sort(colours.begin(), colours.end());
  unsigned long best = 0;
  std::size_t best_run = 0;
  for (std::size_t i = 0; i < colours.size();) {
    std::size_t j = i;
    while (j < colours.size() && colours[j] == colours[i]) ++j;
    if (j - i > best_run) {
      best_run = j - i;
      best = colours[i];
    }
    i = j;
  }
  return best;
}

// The right-most column of the rectangle with a pixel other than the
// background, or -1.
int rightmost_ink(const Picture& p, unsigned long background, int x0, int y0, int x1, int y1) {
  for (int x = x1; x >= x0; --x)
    for (int y = y0; y <= y1; ++y)
      if (p.at(x, y) != background) return x;
  return -1;
}

// The message box of a help text over the whole portrait page: its text
// panel in page coordinates, as the box lays it out in a region 0.7071
// wide and 1 high.
struct Panel {
  float x_min = 0.007071f;
  float y_min = 0.05f + 0.01f + 0.007071f;
  float x_max = 0.7071f - 0.035355f - 0.007071f - 0.007071f;
  float y_max = 0.99f;
};

// The box's "0.K." button, at the lower right of the page: a point of its
// face near its upper left corner, clear of its text.
std::pair<int, int> ok_pixel() { return {pixel_x(0.62f), pixel_y(0.052f)}; }

// Every line drawn in the box ends inside the panel: no text touches the
// panel's right edge, where the drawing is clipped. The panel's colour is
// the one below its last line.
void expect_lines_inside_the_panel(const Picture& p, const std::string& what) {
  const Panel panel;
  const unsigned long background =
      usual_colour(p, pixel_x(panel.x_max) - 20, pixel_y(panel.y_min) - 20, pixel_x(panel.x_max) - 2,
                   pixel_y(panel.y_min) - 2);
  const int right_edge = pixel_x(panel.x_max);
  const int ink = rightmost_ink(p, background, pixel_x(panel.x_min) + 1, pixel_y(panel.y_max) + 1, right_edge,
                                pixel_y(panel.y_min) - 1);
  EXPECT_GT(ink, pixel_x(0.3f)) << what << ": the text is not drawn across the panel";
  EXPECT_LT(ink, right_edge - 1) << what << ": a line is cut at the panel's right edge";
}

// Opens the top menu's "?" and "HELP" boxes in turn, looks at each, closes
// it with its "0.K.", and leaves the program from the top menu.
TEST_F(ProgramRun, HelpBoxLinesEndInsideTheirPanel) {
  time_limit_seconds_ = 300;
  std::ofstream(folder_ / "top.mac", std::ios::binary) << "MACROS / LOG FILE\nEXIT\n";
  Outcome r;
  std::thread program([&] { r = run("-dim10x10 -mactop.mac", "", true, kEnvironment); });
  const bool menu = wait_for_yellow(kTitle, {top_item_pixel(1), top_item_pixel(18)}, true, 60000);
  Picture boxes[2];
  bool looked[2] = {false, false};
  bool closed[2] = {false, false};
  for (int k = 0; k < 2 && menu; ++k) {
    const bool clicked = click_on_yellow(kTitle, top_item_pixel(k + 1).first, top_item_pixel(k + 1).second, 60000);
    // The box is drawn once its button shows and the menu has gone.
    looked[k] = clicked && wait_for_yellow(kTitle, {top_item_pixel(18)}, false, 60000);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    looked[k] = capture_window(kTitle, boxes[k].width, boxes[k].height, boxes[k].rgb, 5000) && looked[k];
    closed[k] = looked[k] && click_on_yellow(kTitle, ok_pixel().first, ok_pixel().second, 60000);
    // The menu shows again, at the latest once the window is exposed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    closed[k] = closed[k] && expose_window(kTitle, 60000) && wait_for_yellow(kTitle, {top_item_pixel(18)}, true, 10000);
    if (!closed[k]) {
      Picture p;
      if (capture_window(kTitle, p.width, p.height, p.rgb, 5000)) save_picture(p, "layout_after_ok.ppm");
      break;
    }
  }
  const bool left = closed[1] && exit_from_top_menu(kTitle);
  program.join();

  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  ASSERT_TRUE(menu) << "the top menu was not drawn\n" << out;
  EXPECT_TRUE(left) << out;
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
  const char* names[2] = {"\"?\"", "\"HELP\""};
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(looked[k]) << names[k] << " box not seen";
    ASSERT_EQ(boxes[k].width, 500);
    ASSERT_EQ(boxes[k].height, 707);
    expect_lines_inside_the_panel(boxes[k], names[k]);
    if (HasFailure()) save_picture(boxes[k], "layout_help" + std::to_string(k + 1) + ".ppm");
  }
}

// A landscape window, 707 by 500 pixels for a page 1 wide and 0.7071 high:
// the menu strip covers x from 0.8.
struct Landscape {
  const Picture& p;
  int x(float page_x) const { return static_cast<int>(page_x * static_cast<float>(p.width)); }
  int y(float page_y) const { return static_cast<int>((0.7071f - page_y) * static_cast<float>(p.width)); }
};

// A column of the bar: filled down the middle rows of the page (about 250
// pixels) with more colours than the image has pixels there (100 rows over
// some 340 pixels): the bar runs through the colour table pixel by pixel.
// A column of text has background between the glyphs.
constexpr std::size_t kBarColours = 100;

bool bar_column(const Picture& p, unsigned long background, int x) {
  const Landscape page{p};
  std::set<unsigned long> colours;
  for (int y = page.y(0.55f); y <= page.y(0.2f); ++y) {
    const unsigned long c = p.at(x, y);
    if (c == background) return false;
    colours.insert(c);
  }
  return colours.size() >= kBarColours;
}

// What a look at the landscape page found left of the menu strip.
struct BarLook {
  int bar_left = -1;
  int bar_right = -1;
  int numbers = 0;  // pixels of the bar's numbers between it and the strip
};

BarLook look_at_bar(const Picture& p) {
  const Landscape page{p};
  const int strip = page.x(0.8f);
  const unsigned long background = usual_colour(p, 0, 0, strip - 1, p.height - 1);
  BarLook look;
  for (int x = 0; x < strip; ++x) {
    if (!bar_column(p, background, x)) continue;
    if (look.bar_left < 0) look.bar_left = x;
    if (look.bar_right < x - 1 && look.bar_right >= 0) look.bar_left = x;  // a later run
    look.bar_right = x;
  }
  if (look.bar_right < 0) return look;
  for (int x = look.bar_right + 1; x < strip; ++x)
    for (int y = page.y(0.6f); y <= page.y(0.1f); ++y) look.numbers += p.at(x, y) != background ? 1 : 0;
  return look;
}

// A bar and its numbers left of the strip.
bool bar_beside_image(const Picture& p) {
  const BarLook look = look_at_bar(p);
  return look.bar_right >= 0 && look.numbers > 20;
}

// An image in the image processing interface on a landscape page: the bar
// and its numbers lie left of the menu strip, and stay drawn after the
// window was cleared and exposed.
TEST_F(ProgramRun, LandscapeImageBarStandsLeftOfTheMenuStrip) {
  time_limit_seconds_ = 300;
  const Outcome made = run("-nogr -dim100x100",
                           "CREATE DATA\n100\n100\nGAUSSIAN\n50\n50\n1000\n0\n20\n20\n"
                           "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n");
  ASSERT_EQ(made.exit_code, 0);
  std::ofstream(folder_ / "land.mac", std::ios::binary) << "IMAGE PROCESSING (GENERAL)\nINPUT\nimage.tvo\n";

  Outcome r;
  std::thread program([&] { r = run("-land -dim100x100 -macland.mac", "", true, kEnvironment); });
  Picture before;
  const bool shown = capture_when(kTitle, before, bar_beside_image, 60000);
  const bool exposed = shown && expose_window(kTitle, 60000);
  // After the expose the page is drawn again, as it was.
  Picture after;
  bool redrawn = false;
  for (int attempt = 0; exposed && !redrawn && attempt < 100; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    redrawn = capture_window(kTitle, after.width, after.height, after.rgb, 2000) && bar_beside_image(after);
  }
  // Closing the window ends the run; a second close confirms where the
  // close asks first.
  const bool closed = close_window(kTitle, 60000);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  close_window(kTitle, 2000);
  program.join();

  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_TRUE(closed);
  EXPECT_NE(r.exit_code, 124) << "the run did not end\n" << out;
  ASSERT_FALSE(before.rgb.empty()) << out;
  ASSERT_EQ(before.width, 707);
  ASSERT_EQ(before.height, 500);
  const BarLook look = look_at_bar(before);
  EXPECT_TRUE(shown) << "no colour scale bar with its numbers left of the menu strip: bar " << look.bar_left << " to " << look.bar_right << ", "
                     << look.numbers << " pixels of numbers\n"
                     << out;
  EXPECT_TRUE(exposed);
  EXPECT_TRUE(redrawn) << "after an expose no colour scale bar with its numbers left of the menu strip";
  if (HasFailure()) {
    save_picture(before, "layout_before_expose.ppm");
    if (!after.rgb.empty()) save_picture(after, "layout_after_expose.ppm");
  }
}

}  // namespace
}  // namespace talvo::test::layout_window_test
