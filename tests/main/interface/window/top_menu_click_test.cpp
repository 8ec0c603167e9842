// End-to-end run of the graphical top menu in the program's window: an input
// macro opens a log from the "MACROS / LOG FILE" menu and ends at the top
// menu, which then waits for the mouse. A second client of the display looks
// at the menu's boxes, clicks "EXIT TALVO", and then "YES" in the question
// that confirms it; the run shuts down in full.
#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_run.h"
#include "window_clicks.h"

namespace talvo::test::top_menu_click_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string kTitle = "TALVO GRAPHICS WINDOW";

// Pixels of the 500 by 707 portrait window from page coordinates (the page
// is 0.7071 wide and 1 high).
int pixel_x(float page_x) { return static_cast<int>(page_x * 707.0f); }
int pixel_y(float page_y) { return static_cast<int>((1.0f - page_y) * 707.0f); }

// The top menu fills the lower half of the page: a title row over one
// column of 18 items. A point on the face of item k, near its left edge.
std::pair<int, int> item_pixel(int k) {
  const float row = 0.5f / 19.0f;
  return {pixel_x(0.03f), pixel_y(0.5f - (static_cast<float>(k) + 0.5f) * row)};
}

TEST_F(ProgramRun, TopMenuInTheWindowIsLeftByClicks) {
  std::ofstream(folder_ / "top_menu.mac", std::ios::binary) << "MACROS / LOG FILE\nOPEN LOG FILE\nYES\nEXIT\n";
  Outcome r;
  std::thread program([&] { r = run("-dim10x10 -mactop_menu.mac", "", true, kEnvironment); });
  // The menu is drawn: the faces of its first, eighth and last boxes.
  const bool drawn = wait_for_yellow(kTitle, {item_pixel(1), item_pixel(8), item_pixel(18)}, true, 60000);
  const bool exit_clicked = drawn && click_on_yellow(kTitle, item_pixel(18).first, item_pixel(18).second, 60000);
  // The confirmation clears the page; its "YES" is the lower left button of
  // the yes/no menu in the interface region at the foot of the page.
  const bool cleared = exit_clicked && wait_for_yellow(kTitle, {item_pixel(1)}, false, 60000);
  const bool yes_clicked = cleared && click_on_yellow(kTitle, pixel_x(0.05f), pixel_y(0.025f), 60000);
  program.join();
  EXPECT_TRUE(drawn) << "the top menu was not drawn in the window";
  EXPECT_TRUE(exit_clicked);
  EXPECT_TRUE(cleared) << "the exit was not asked for confirmation";
  EXPECT_TRUE(yes_clicked);
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "INFO: Control returned to graphics window"), r.lines.end())
      << out;
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
  // Each click writes the chosen item to the log.
  const std::vector<std::string> log = split_lines(read_file(folder_ / "talvo.log"));
  const std::vector<std::string> chosen = {"GRAPHICAL MENU: EXIT TALVO", "GRAPHICAL MENU: YES"};
  EXPECT_NE(std::search(log.begin(), log.end(), chosen.begin(), chosen.end()), log.end())
      << read_file(folder_ / "talvo.log");
}

}  // namespace
}  // namespace talvo::test::top_menu_click_test
