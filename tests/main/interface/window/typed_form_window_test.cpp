// The integration forms answered by typed lines ("-com") while the forms
// are drawn in the program's window: an answer a form's variable refuses is
// asked again on the console, no message box in the window waits for its
// "O.K.", and the rest of the input goes on; the end of the input inside a
// form ends the run in order, as without the window. A macro named at the
// macros menu runs from its file, and then the typed input answers the next
// choice (no control goes back to the window's clicks).
#include <fstream>
#include <string>
#include <vector>

#include "typed_end_script.h"
#include "typed_form_script.h"

namespace talvo::test::typed_form_window_test {
namespace {

using namespace typed_form;

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

TEST_F(ProgramRun, TypedFormInTheWindowAsksARefusedAnswerAgain) {
  ASSERT_EQ(run("-nogr -dim200x200", powder::make_tiff("rings.tif")).exit_code, 0);
  for (const Case& c : kCases) {
    fs::remove(folder_ / "rings.asc");
    const Outcome r = run(kArguments, script(c), true, kEnvironment);
    expect_went_on(c, r, read_file(folder_ / "rings.asc"));
    EXPECT_EQ(count_containing(r.lines, "graphics system has been turned off"), 0) << text_of(r);
  }
}

TEST_F(ProgramRun, TheEndOfTheInputInsideAFormInTheWindowEndsTheRunInOrder) {
  ASSERT_EQ(run("-nogr -dim200x200", powder::make_tiff("rings.tif")).exit_code, 0);
  // The kinds of question whose typed reading the window shares: the
  // form's menu, a value after a refusal, a choice and a file name.
  for (const typed_end::Case& c : typed_end::kCases) {
    const std::string what = c.what;
    if (what != "scan form's menu" && what != "value after a refusal" && what != "choice" && what != "file name")
      continue;
    SCOPED_TRACE(c.what);
    const Outcome r = run("-com -dim200x200", c.input, true, kEnvironment);
    typed_end::expect_ended_in_order(c, r, true);
    EXPECT_EQ(count_containing(r.lines, "graphics system has been turned off"), 0) << text_of(r);
  }
}

TEST_F(ProgramRun, AMacroNamedInTheWindowsMacrosMenuRunsAndTheTypedInputGoesOn) {
  std::ofstream(folder_ / "run.mac") << "%!*\\ BEGINNING OF IO MACRO FILE\nCLOSE LOG FILE\n%!*\\ END OF IO MACRO FILE\n";
  const Outcome r =
      run("-com -dim16x16", "MACROS / LOG FILE\nRUN MACRO\nrun.mac\nEXIT\nEXIT TALVO\nYES\n", true, kEnvironment);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  const std::vector<std::string> console = {typed_end::kMenu + "RUN MACRO",
                                            "FILE NAME [ ]:run.mac",
                                            " ",
                                            "Running macro file: run.mac",
                                            typed_end::kMenu + "CLOSE LOG FILE",
                                            "Log file is not openned",
                                            typed_end::kMenu + "  *** END OF MACRO FILE ***",
                                            typed_end::kMenu + "EXIT",
                                            typed_end::kMenu + "EXIT TALVO",
                                            std::string(kMenuPrompt) + " [NO]:YES"};
  EXPECT_EQ(typed_end::until_the_banner(r.lines, typed_end::kMenu + "RUN MACRO"), console) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::typed_form_window_test
