// End-to-end run of the test and set-up interfaces with a display: the
// simulated image is drawn in the window behind the menus, the forms of
// the set-up interface are shown there, and every choice and answer is a
// line of standard input ("-com"), as under an input macro.
#include <string>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::setup_test_window_test {
namespace {

// The leak checker of a sanitized build is told of the font library's caches.
const std::string kWindowLeaks = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

TEST_F(ProgramRun, TheTestAndSetUpInterfacesRunInTheWindow) {
  const std::string script =
      "TEST\nGAUSSIAN\nPOISSON\nEXIT\n"
      "SET-UP\nOVER-RIDE VALUES\nOVER-RIDE PIXEL SIZES\nYES\nO.K.\nINPUT OPTIONS\nO.K.\nEXIT\n"
      "KEYBOARD INTERFACE\nOUTPUT DATA\nTALVO STANDARD FORMAT\nsimulated.tvo\nEXIT\n"
      "EXIT TALVO\nYES\n";
  const Outcome r = run("-com -dim128x128", script, true, kWindowLeaks);
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(count_containing(r.lines, "turned off"), 0) << out;  // the window was open
  EXPECT_EQ(count_containing(r.lines, "not available"), 0) << out;
  EXPECT_EQ(count_containing(r.lines, "ERROR"), 0) << out;
  EXPECT_NE(read_file(folder_ / "simulated.tvo").find("Simulated Data"), std::string::npos);
  EXPECT_EQ(stored("OVERRIDE_PIXEL_SIZES"), "TRUE");
  EXPECT_EQ(stored("AUTOMATIC_INPUT_FROM_CIF"), "FALSE");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
}

}  // namespace
}  // namespace talvo::test::setup_test_window_test
