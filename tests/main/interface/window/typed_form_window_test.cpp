// The integration forms answered by typed lines ("-com") while the forms
// are drawn in the program's window: an answer a form's variable refuses is
// asked again on the console, no message box in the window waits for its
// "O.K.", and the rest of the input goes on.
#include <string>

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

}  // namespace
}  // namespace talvo::test::typed_form_window_test
