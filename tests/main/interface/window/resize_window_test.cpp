// End-to-end runs that resize the program's window as the user does, by
// another client of the display: while the program waits for a typed line
// the page is drawn again for the new size at once and what is drawn next
// takes the new size; a window out of proportion is made again, keeps its
// title and lays its text out as a page drawn afresh; and a message box
// closed after a resize gives back the page under it.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_run.h"
#include "window_page.h"

namespace talvo::test::resize_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string& kTitle = kWindowTitle;

// A pixel of the 500 by 707 page as it lands on a page `height` pixels high.
std::pair<int, int> at_height(std::pair<int, int> p, int height) {
  const double f = static_cast<double>(height) / 707.0;
  return {static_cast<int>(p.first * f), static_cast<int>(p.second * f)};
}

// The top menu's first and last items on a page `height` pixels high.
std::vector<std::pair<int, int>> top_menu_faces(int height) {
  return {at_height(top_item_pixel(1), height), at_height(top_item_pixel(18), height)};
}

// The message box's "0.K." button, a point of its face left of its text.
std::pair<int, int> ok_pixel(int height) { return at_height({pixel_x(0.625f), pixel_y(0.045f)}, height); }

// The left-most and right-most columns of dark (text) pixels between two
// heights of the page, as parts of the page height; false when none.
bool dark_columns(const Picture& p, double y_top, double y_bottom, int& left, int& right) {
  left = p.width;
  right = -1;
  const int row_top = static_cast<int>(y_top * p.height);
  const int row_bottom = static_cast<int>(y_bottom * p.height);
  for (int y = row_top; y <= row_bottom && y < p.height; ++y) {
    int dark_in_row = 0;
    int row_left = p.width;
    int row_right = -1;
    for (int x = 2; x < p.width - 2; ++x) {
      const unsigned long c = p.at(x, y);
      if (((c >> 16) & 0xFF) < 90 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90) {
        ++dark_in_row;
        row_left = std::min(row_left, x);
        row_right = std::max(row_right, x);
      }
    }
    // A frame's edge across the page is no text.
    if (dark_in_row == 0 || dark_in_row > p.width / 2) continue;
    left = std::min(left, row_left);
    right = std::max(right, row_right);
  }
  return right >= 0;
}

// The welcome text above the top menu is centred on the page: its middle
// within a twentieth of the width of the page's middle, its end on the page.
void expect_welcome_centred(const Picture& p, const std::string& what) {
  int left = 0;
  int right = 0;
  ASSERT_TRUE(dark_columns(p, 0.08, 0.45, left, right)) << what << ": no welcome text";
  EXPECT_NEAR((left + right) / 2.0, p.width / 2.0, p.width / 20.0) << what << ": welcome text from " << left
                                                                     << " to " << right;
  EXPECT_LT(right, p.width - 4) << what << ": the welcome text runs off the right edge";
}

TEST_F(ProgramRun, TypedInputRedrawsThePageForANewWindowSize) {
  std::signal(SIGPIPE, SIG_IGN);
  input_source_ = folder_ / "typed";
  ASSERT_EQ(mkfifo(input_source_.c_str(), 0600), 0);
  Outcome r;
  std::thread program([&] { r = run("-com -dim10x10", "", true, kEnvironment); });
  std::FILE* typed = std::fopen(input_source_.c_str(), "w");
  ASSERT_NE(typed, nullptr);

  const bool drawn = wait_for_yellow(kTitle, top_menu_faces(707), true, 60000);
  // In proportion: the surface takes the size, the menu is drawn again on
  // it while the program waits for the choice.
  const bool larger = drawn && resize_window(kTitle, 600, 849, 10000);
  const bool redrawn = larger && wait_for_yellow(kTitle, top_menu_faces(849), true, 10000);
  Picture at_849;
  const bool looked = redrawn && capture_when(kTitle, at_849, [](const Picture& p) { return p.width == 600; }, 5000);
  // Out of proportion: the window is made again 600 high, keeps its title
  // and shows the menu.
  const bool wider = looked && resize_window(kTitle, 800, 600, 10000);
  const bool remade = wider && wait_for_yellow(kTitle, top_menu_faces(600), true, 10000);
  Picture at_600;
  const bool looked_again =
      remade && capture_when(kTitle, at_600, [](const Picture& p) { return p.height == 600; }, 5000);
  // The next page, a message box over the whole page, is drawn at the new
  // size: its button stands at the foot of the window.
  std::fputs("?\n", typed);
  std::fflush(typed);
  const bool box = looked_again && wait_for_yellow(kTitle, {ok_pixel(600)}, true, 10000);
  if (!box) {
    Picture p;
    if (capture_window(kTitle, p.width, p.height, p.rgb, 5000)) save_picture(p, "typed_resize_box.ppm");
  }
  std::fputs("O.K.\nEXIT TALVO\nYES\n", typed);
  std::fclose(typed);
  program.join();
  EXPECT_TRUE(drawn) << "the top menu was not drawn in the window";
  EXPECT_TRUE(redrawn) << "the menu was not drawn again at 600 x 849 while the program waited";
  EXPECT_TRUE(remade) << "the window made again at 424 x 600 does not show the menu";
  EXPECT_TRUE(box) << "the message box was not drawn at the new size";
  if (looked) {
    save_picture(at_849, "typed_resize_849.ppm");
    expect_welcome_centred(at_849, "600 x 849");
  }
  if (looked_again) {
    save_picture(at_600, "typed_resize_600.ppm");
    EXPECT_EQ(at_600.width, 424);
    expect_welcome_centred(at_600, "424 x 600");
  }
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
}

TEST_F(ProgramRun, MouseModeLaysPagesOutAfreshAfterAResize) {
  Outcome r;
  std::thread program([&] { r = run("-dim10x10", "", true, kEnvironment); });
  const bool drawn = wait_for_yellow(kTitle, top_menu_faces(707), true, 60000);
  // The help box of "?": while it is up the window is resized in
  // proportion; when it closes the menu is there again at the new size.
  const bool help = drawn && click_on_yellow(kTitle, top_item_pixel(1).first, top_item_pixel(1).second, 10000);
  const bool box = help && wait_for_yellow(kTitle, {ok_pixel(707)}, true, 10000);
  const bool resized = box && resize_window(kTitle, 600, 849, 10000);
  const bool box_again = resized && wait_for_yellow(kTitle, {ok_pixel(849)}, true, 10000);
  const bool closed = box_again && click_on_yellow(kTitle, ok_pixel(849).first, ok_pixel(849).second, 10000);
  const bool menu_back = closed && wait_for_yellow(kTitle, top_menu_faces(849), true, 10000);
  if (closed && !menu_back) {
    Picture p;
    if (capture_window(kTitle, p.width, p.height, p.rgb, 5000)) save_picture(p, "mouse_resize_after_box.ppm");
  }
  // Out of proportion: the window is made again 600 high, keeps its title,
  // and the menu loop draws its page again as on a page drawn afresh.
  const bool wider = menu_back && resize_window(kTitle, 800, 600, 10000);
  const bool remade = wider && wait_for_yellow(kTitle, top_menu_faces(600), true, 10000);
  Picture at_600;
  const bool looked = remade && capture_when(kTitle, at_600, [](const Picture& p) { return p.height == 600; }, 5000);
  // Leaving from the top menu at this size.
  const bool exit_clicked =
      looked && click_on_yellow(kTitle, top_menu_faces(600)[1].first, top_menu_faces(600)[1].second, 10000);
  const bool left = exit_clicked && click_on_yellow(kTitle, at_height({pixel_x(0.05f), pixel_y(0.025f)}, 600).first,
                                                    at_height({pixel_x(0.05f), pixel_y(0.025f)}, 600).second, 10000);
  if (!left) {
    close_window(kTitle, 5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    close_window(kTitle, 5000);
  }
  program.join();
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(box_again) << "the help box was not drawn again at the new size";
  EXPECT_TRUE(menu_back) << "the page under the help box was not there when it closed";
  EXPECT_TRUE(remade) << "the window made again at 424 x 600 does not show the menu";
  if (looked) {
    save_picture(at_600, "mouse_resize_600.ppm");
    expect_welcome_centred(at_600, "424 x 600");
  }
  EXPECT_TRUE(left);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::resize_window_test
