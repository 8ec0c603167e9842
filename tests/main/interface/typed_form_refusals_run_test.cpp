// End-to-end runs of the integration forms with menus typed ("-gmm -com"):
// an answer a form's variable refuses is asked again, and the rest of the
// input goes on as if the accepted answer had been typed at once.
#include <string>

#include "typed_form_script.h"

namespace talvo::test::typed_form_refusals_run_test {
namespace {

using namespace typed_form;

TEST_F(ProgramRun, TypedFormAsksARefusedAnswerAgainAndTheInputGoesOn) {
  ASSERT_EQ(run("-nogr -dim200x200", powder::make_tiff("rings.tif")).exit_code, 0);
  for (const Case& c : kCases) {
    fs::remove(folder_ / "rings.asc");
    const Outcome r = run(std::string("-gmm ") + kArguments, script(c));
    expect_went_on(c, r, read_file(folder_ / "rings.asc"));
  }
}

}  // namespace
}  // namespace talvo::test::typed_form_refusals_run_test
