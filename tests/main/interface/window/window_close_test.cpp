// End-to-end runs of the program's window closed by the window manager: the
// close is "EXIT TALVO". The first close asks for the confirmation over the
// top menu; "NO" gives the menu back whole, and a second close while the
// confirmation is asked ends the run in order: defaults file with the
// window's place, trailer, exit code 0. The same at the start-up sizes
// form.
#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_run.h"
#include "support/file_text.h"
#include "window_clicks.h"
#include "window_page.h"

namespace talvo::test::window_close_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
// The window keeps the low-level graphics' own title until the start-up is
// over.
const std::string kStartupTitle = "Plain Graphics Window";

// The confirmation's buttons at the foot of the page: "YES" on the left,
// "NO" on the right of the lower row.
const std::pair<int, int> kYes{pixel_x(0.05f), pixel_y(0.025f)};
const std::pair<int, int> kNo{pixel_x(0.45f), pixel_y(0.025f)};

TEST_F(ProgramRun, ClosingTheWindowAsksToExitAndASecondCloseEndsTheRunInOrder) {
  Outcome r;
  std::thread program([&] { r = run("-dim10x10", "", true, kEnvironment); });
  const std::vector<std::pair<int, int>> menu = {top_item_pixel(1), top_item_pixel(8), top_item_pixel(18)};
  const bool drawn = wait_for_yellow(kWindowTitle, menu, true, 60000);
  // The first close: the menu gives way to the confirmation.
  const bool asked = drawn && close_window(kWindowTitle, 60000) &&
                     wait_for_yellow(kWindowTitle, {top_item_pixel(1)}, false, 60000) &&
                     wait_for_yellow(kWindowTitle, {kYes, kNo}, true, 60000);
  // "NO": the top menu is on the page again, all of it.
  const bool refused = asked && click_on_yellow(kWindowTitle, kNo.first, kNo.second, 60000);
  const bool menu_back = refused && wait_for_yellow(kWindowTitle, menu, true, 60000);
  // Closed again, and once more while the confirmation is asked.
  const bool asked_again = menu_back && close_window(kWindowTitle, 60000) &&
                           wait_for_yellow(kWindowTitle, {kYes, kNo}, true, 60000);
  const bool confirmed = asked_again && close_window(kWindowTitle, 60000);
  program.join();
  EXPECT_TRUE(drawn) << "the top menu was not drawn in the window";
  EXPECT_TRUE(asked) << "the close did not ask for the confirmation";
  EXPECT_TRUE(menu_back) << "the top menu did not come back after \"NO\"";
  EXPECT_TRUE(asked_again);
  EXPECT_TRUE(confirmed);
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(std::find(r.lines.begin(), r.lines.end(), "INFO: The graphics window was closed: ending the program"),
            r.lines.end())
      << out;
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
  EXPECT_EQ(stored("DIM1_DATA"), "10");
  EXPECT_NE(stored("X_START_WINDOW"), "(absent)");
  EXPECT_NE(stored("Y_END_WINDOW"), "(absent)");
}

// The start-up sizes form is on the page before the interface runs; a close
// there is "EXIT TALVO" as well. The experiment stored in the defaults file
// has not been read yet, so it is kept as it was.
TEST_F(ProgramRun, ClosingTheWindowAtTheStartUpFormAsksToExitAndEndsTheRunInOrder) {
  write_file(defaults_file().string(), "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n"
                                       "DETECTOR_GAIN\n2.5\nDIM1_DATA\n64\n");
  Outcome r;
  std::thread program([&] { r = run("", "", true, kEnvironment); });
  // The form's O.K. and CANCEL, and the buttons of its first and last
  // variables.
  const std::vector<std::pair<int, int>> form = {{pixel_x(0.02f), pixel_y(0.82f)},
                                                 {pixel_x(0.1595f), pixel_y(0.82f)},
                                                 {pixel_x(0.55f), pixel_y(0.7433f - 0.5f * 0.1467f)},
                                                 {pixel_x(0.55f), pixel_y(0.7433f - 3.5f * 0.1467f)}};
  const bool drawn = wait_for_yellow(kStartupTitle, form, true, 60000);
  const bool asked = drawn && close_window(kStartupTitle, 60000) &&
                     wait_for_yellow(kStartupTitle, {kYes, kNo}, true, 60000);
  const bool confirmed = asked && close_window(kStartupTitle, 60000);
  program.join();
  EXPECT_TRUE(drawn) << "the sizes form was not drawn in the window";
  EXPECT_TRUE(asked) << "the close did not ask for the confirmation";
  EXPECT_TRUE(confirmed);
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
  EXPECT_NE(stored("X_START_WINDOW"), "(absent)");
  EXPECT_EQ(stored("DETECTOR_GAIN"), "2.5");
  EXPECT_EQ(stored("DIM1_DATA"), "64");
}

}  // namespace
}  // namespace talvo::test::window_close_test
