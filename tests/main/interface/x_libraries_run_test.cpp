// End-to-end: a run whose X libraries cannot be loaded says which one and
// goes on as a run whose display cannot be opened.
#include "program_run.h"

namespace talvo::test::x_libraries_run_test {
namespace {

TEST_F(ProgramRun, WithoutUsableXLibrariesTheRunGoesOnAsWithoutADisplay) {
  // A display is named, so the program loads the X libraries to open it.
  const Outcome r = run("-com -key", "EXIT\nyes\n", true,
                        "DISPLAY=:71 LD_LIBRARY_PATH='" TALVO_UNUSABLE_X11_FOLDER "'");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(slice(r.lines, 0, kStartup.size()), kStartup);
  const std::vector<std::string> no_window = {
      "ERROR: The X11 library (libX11.so.6) has no entry point XAllocClassHint",
      "WARNING: X-11 workstation not opened successfully (PG_OPEN_WK)",
      "WARNING: There was a problem opening the graphics output window. This may be a"};
  EXPECT_EQ(slice(r.lines, kStartup.size(), no_window.size()), no_window);
  ASSERT_GT(r.lines.size(), kStartup.size() + 19);
  EXPECT_EQ(r.lines[kStartup.size() + 19],
            "         GRAPHICS OUTPUT and the \"GRAPHICS USER INTERFACE\" are UNAVAILABLE.");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
}

}  // namespace
}  // namespace talvo::test::x_libraries_run_test
