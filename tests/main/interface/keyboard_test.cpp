// The keyboard loop: prompts, warnings with their cures, stopping a macro,
// the reset question and the end of the input.
#include <gtest/gtest.h>

#include "dialogue/io_state.h"
#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "interface_fixture.h"
#include "main/interface/keyboard.h"

namespace talvo::test::keyboard_test {
namespace {

// Compared as a whole console line, so the uneven hyphens before the last word are part of the
// expected text.
const std::string kFrame = "WARNING---WARNING---WARNING---WARNING---WARNING---WARNING---WARNING--WARNING";

class Keyboard : public InterfaceRun {
 protected:
  // Plays one session: the answers become standard input, and the capture is set up before the
  // loop starts so that its first prompt is recorded too. A script need not end with EXIT, because
  // the loop also returns when the input runs out at a prompt. The resulting status stays in the
  // fixture for the test to check.
  std::vector<std::string> run(const std::string& answers, bool from_gui = false) {
    input(answers);
    ConsoleCapture console;
    program_state& p = main_state();
    TVO_KEYBOARD("V18.002", from_gui, false, false, 0, p.current_file_name, p.log_open, p.input_options, p.results,
                 status);
    return console.lines();
  }
};

TEST_F(Keyboard, MissingDataWarnsOffersTheCureAndStopsAMacro) {
  arrays(4, 3, false);
  // The flag is set by hand and no macro file is opened; the command still comes from the
  // substituted input. The warning must clear the flag, which is checked at the end.
  io_state().INPUT_MACRO = true;
  io_state().PLAIN_READ = true;
  const std::vector<std::string> lines = run("STORE\n");
  const std::vector<std::string> expected = {
      // Under plain reads the answer is written after the prompt.
      "Main menu: ENTER COMMAND [INPUT DATA]:STORE",
      "WARNING: No data exists at the moment, you must \"INPUT DATA\" or \"CREATE DATA\"",
      kFrame,
      " ",
      "ERROR: Bad \"WARNING: occured during a macro. Macro automatically terminated.",
      " ",
      kFrame,
      "Main menu: ENTER COMMAND [INPUT DATA]:"};
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(io_state().INPUT_MACRO);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Keyboard, WarningsGiveTheirCuresAsTheNextDefault) {
  arrays(4, 3, false);
  // Only the current data is defined, so ADD gets as far as the check on the memory. The arrays
  // were made without variances, which is what V2C then complains about.
  define(current(), 1.0f);
  // The first warning ends the sequence, so the framed notice appears once and the two later
  // warnings come without it.
  io_state().SEQUENCE_MODE = true;
  const std::vector<std::string> lines = run("ADD\nV2C\nPLOT\n");
  const std::vector<std::string> expected = {
      "Main menu: ENTER COMMAND [INPUT DATA]:"
      "WARNING: No data is stored in the memory at present, you must use \"STORE\"",
      "         or use \"EXCHANGE\" to put data into the memory",
      kFrame,
      " ",
      "ERROR: Bad \"WARNING\" occured during a sequence. Sequence terminated.",
      " ",
      kFrame,
      "Main menu: ENTER COMMAND [STORE]:"
      "WARNING: No variance arrays exist at the moment, you must \"EXIT\" and",
      "         restart with error arrays  defined",
      "Main menu: ENTER COMMAND [EXIT]:"
      "WARNING: Graphics system is turned off. You must \"EXIT\" and restart TALVO",
      "Main menu: ENTER COMMAND [EXIT]:"};
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(io_state().SEQUENCE_MODE);
}

TEST_F(Keyboard, AnUncoveredRegionOffersRegion) {
  arrays(4, 3, false);
  define(current(), 1.0f);
  define(memory(), 1.0f);
  // The region of interest still spans columns 1 to 4, but the memory now holds only columns 1 and
  // 2, so columns 3 and 4 are uncovered.
  memory().size = {2, 3};
  const std::vector<std::string> lines = run("SUBTRACT\n");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "         you can use \"REGION\" or \"ROI\" to re-define the ROI");
  EXPECT_EQ(lines[2], "Main menu: ENTER COMMAND [REGION]:");
}

TEST_F(Keyboard, EscapeOffersExitAndAnEmptyReplyRunsTheDefault) {
  arrays(4, 3, false);
  // The two backslashes are the escape, which makes EXIT the default. The empty line runs it, "no"
  // declines, and INPUT DATA is the default again. The second empty line runs that, and PMC FORMAT
  // answers its format question. Answers are not echoed here, so the prompts run together on one
  // line.
  const std::vector<std::string> lines = run("\\\\\n\nno\n\nPMC FORMAT\n");
  const std::vector<std::string> expected = {
      "Main menu: ENTER COMMAND [INPUT DATA]:Main menu: ENTER COMMAND [EXIT]:CONFIRM EXIT [NO]:"
      "Main menu: ENTER COMMAND [INPUT DATA]:FILE FORMAT [TALVO STANDARD FORMAT]:"
      "WARNING: Format support removed",
      "Main menu: ENTER COMMAND [IMAGE]:"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Keyboard, AnOperatingSystemCommandLeavesTheDisplayCommandAsDefault) {
  arrays(4, 3, false);
  // The text after the dollar sign goes to the system; "true" prints nothing that could disturb
  // the expected lines.
  const std::vector<std::string> lines = run("$true\n");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Main menu: ENTER COMMAND [INPUT DATA]:INFO: Sending the command to the operating system");
  EXPECT_EQ(lines[1], "Main menu: ENTER COMMAND [IMAGE]:");
}

TEST_F(Keyboard, RefusingTheResetEndsWithTheBadStatus) {
  arrays(4, 3, false);
  define(memory(), 1.0f);
  // The current record shrinks to 2 by 2 while the memory stays 4 by 3, so RECALL fails with a bad
  // status.
  IO_IMAGE_FREE(current(), status);
  IO_IMAGE_ALLOCATE(2, 2, false, current(), status);
  // A good status here ensures that the bad one checked below comes from the session.
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<std::string> lines = run("RECALL\nno\n");
  EXPECT_NE(status, STATUS_GOOD);
  ASSERT_FALSE(lines.empty());
  // No main prompt follows the question, so the loop ended on the refusal.
  EXPECT_EQ(lines.back(), "RESET \"status\" [YES]:");
}

TEST_F(Keyboard, AcceptingTheResetGoesOn) {
  arrays(4, 3, false);
  define(memory(), 1.0f);
  IO_IMAGE_FREE(current(), status);
  IO_IMAGE_ALLOCATE(2, 2, false, current(), status);
  // The same size mismatch as in the refusal test, but "yes" clears the status and the loop
  // prompts again.
  run("RECALL\nyes\n");
  // The input ended at the next prompt: a confirmed exit with a good status.
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Keyboard, EnteredFromTheGraphicalInterfaceItLeavesWithoutQuestion) {
  arrays(4, 3, false);
  // No answer to a confirmation is supplied, since EXIT returns to the graphics window at once.
  const std::vector<std::string> lines = run("EXIT\n", true);
  const std::vector<std::string> expected = {"Main menu: ENTER COMMAND [INPUT DATA]:"
                                             "INFO: Control transferred to graphics window"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(interface_state().graphics_type, "");
}

// The arrays() call that the other tests begin with is left out on purpose.
TEST_F(Keyboard, WithoutProgramArraysItDoesNotStart) {
  const std::vector<std::string> lines = run("EXIT\nyes\n");
  EXPECT_EQ(status, TVO_BASE + 1);
}

}  // namespace
}  // namespace talvo::test::keyboard_test
