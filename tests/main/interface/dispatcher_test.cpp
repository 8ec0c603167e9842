// The dispatcher: preconditions, next commands, its own data operations and
// the utility commands.
#include <gtest/gtest.h>

#include "dialogue/io_state.h"
#include "dialogue/status.h"
#include "interface_fixture.h"
#include "main/interface/command_table.h"
#include "main/interface/keyboard.h"
#include "dialogue/console/pager.h"

namespace talvo::test::dispatcher_test {
namespace {

// Runs single keywords through the command dispatcher and checks what comes back: the next command
// offered, the warning code, the status, and the contents of the current and memory arrays. Each
// test sets up arrays or flags, queues typed answers with input() before the call that reads them,
// then calls run(), which passes the shared program and interface state by way of one call. The
// status and the continue flag carry over from one run() to the next within a test, so a test that
// leaves either changed must set it back before a later command depends on it.
class Dispatcher : public InterfaceRun {
 protected:
  // Runs one command; returns the command text left for the next prompt.
  std::string run(const std::string& keyword, bool graphics_on = false, bool from_gui = false) {
    // The same string goes in as the keyword and comes out as the next command, so a result equal
    // to the keyword means that the command offers itself again.
    command = keyword;
    // Cleared for each command, so a code read after several runs belongs to the last one. The
    // status is left alone because some tests set it beforehand to imitate an ended prompt.
    warning_code = 0;
    program_state& p = main_state();
    interface_state_block& s = interface_state();
    // The two flags are passed in the opposite order to the parameters of run(): from_gui comes
    // first here, graphics_on second.
    TVO_KEYBOARD_COMMAND(NUM_COMMANDS, command_help_lines(), "V18.002", from_gui, graphics_on, false, 0, command,
                         s.display_command, s.graphics_type, p.current_file_name, p.log_open, p.input_options,
                         p.results, warning_code, continue_flag, status);
    return command;
  }

  std::string command;
  int32_t warning_code = 0;
  bool continue_flag = true;
};

TEST_F(Dispatcher, FailedPreconditionsGiveTheirCodesAndPerformNothing) {
  arrays(4, 3, false);
  struct Case {
    const char* keyword;
    int32_t code;
  };
  // No data anywhere: data comes first, also where memory is required too.
  for (Case c : {Case{"ADD", 1}, Case{"SUBTRACT", 1}, Case{"STORE", 1}, Case{"EXCHANGE", 1}, Case{"RECALL", 2},
                 Case{"V2C", 1}, Case{"PLOT DATA", 5}, Case{"IMAGE", 5}, Case{"WEIGHTED AVERAGE", 1}}) {
    SCOPED_TRACE(c.keyword);
    const std::string next = run(c.keyword);
    EXPECT_EQ(warning_code, c.code);
    // A refused command is offered again, and the refusal shows only in the warning code, not in
    // the status.
    EXPECT_EQ(next, c.keyword);
    EXPECT_EQ(status, STATUS_GOOD);
  }
  // With current data but no memory data, ADD moves on from code 1 to code 2. PLOT DATA keeps code
  // 5 because run() leaves the graphics off by default.
  define(current(), 1.0f);
  for (Case c : {Case{"ADD", 2}, Case{"WEIGHTED AVERAGE", 2}, Case{"V2C", 6}, Case{"VARIANCES DEFINITION", 6},
                 Case{"PLOT DATA", 5}}) {
    SCOPED_TRACE(c.keyword);
    run(c.keyword);
    EXPECT_EQ(warning_code, c.code);
  }
  define(memory(), 2.0f);
  // The current region is still 4 by 3, so the sizes now differ in Y only, which is enough for
  // code 3.
  memory().size = {4, 2};
  run("SUBTRACT");
  EXPECT_EQ(warning_code, 3);
  // A subtraction that had gone ahead would have left 1 - 2 = -1 here.
  EXPECT_EQ(current().data[0], 1.0f);
}

TEST_F(Dispatcher, NextCommandFollowsTheRow) {
  arrays(4, 3, false);
  define(current(), 1.0f);
  define(memory(), 2.0f);
  {
    ConsoleCapture console;
    EXPECT_EQ(run("FIT"), "FIT");
    EXPECT_EQ(run("FAST IMAGE"), "FAST IMAGE");
    EXPECT_EQ(run("INFORMATION"), "DIMENSIONS");
    EXPECT_EQ(run("FULL REGION"), "OUTPUT DATA");
    EXPECT_EQ(run("EXCHANGE"), "IMAGE");  // the display command
    current().defined = false;
    EXPECT_EQ(run("EXTEND"), "IMAGE");  // without data: nothing, no warning
    current().defined = true;
    // With the graphics on, the plot is accepted and also becomes the display command, which is
    // why the last EXCHANGE below gives PLOT DATA where the first gave IMAGE.
    EXPECT_EQ(run("PLOT DATA", true), "Z-SCALE");
    EXPECT_EQ(interface_state().display_command, "PLOT DATA");
    EXPECT_EQ(run("CLEAR DATA"), "SYMMETRIC FUNCTION");
    EXPECT_EQ(run("EXCHANGE"), "PLOT DATA");
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(warning_code, 0);
}

TEST_F(Dispatcher, EscapeAtThePromptOffersExitAndUnknownTextsWarn) {
  // Set before the call, as if the prompt itself had been escaped. INFORMATION is then not
  // followed by its usual DIMENSIONS: EXIT is offered and the status is cleared.
  status = STATUS_USER_ESCAPE;
  EXPECT_EQ(run("INFORMATION"), "EXIT");
  EXPECT_EQ(status, STATUS_GOOD);
  status = STATUS_NO_RESPONSE;
  EXPECT_EQ(run("INFORMATION"), "EXIT");
  EXPECT_EQ(status, STATUS_GOOD);

  EXPECT_EQ(run("null"), "null");
  ConsoleCapture console;
  EXPECT_EQ(run("NOT A COMMAND"), "INPUT DATA");
  EXPECT_EQ(console.lines(), std::vector<std::string>{"WARNING: Unknown command, please re-enter"});
}

TEST_F(Dispatcher, ExitAsksForConfirmation) {
  ConsoleCapture console;
  input("no\n");
  EXPECT_EQ(run("QUIT"), "INPUT DATA");
  EXPECT_TRUE(continue_flag);
  input("YES\n");
  run("EXIT");
  EXPECT_FALSE(continue_flag);
  EXPECT_EQ(status, STATUS_GOOD);
  // From the graphical interface there is no question.
  continue_flag = true;
  // No answer is queued, so a question asked here would find nothing to read.
  input("");
  run("EXIT", false, true);
  EXPECT_FALSE(continue_flag);
  const std::vector<std::string> lines = console.lines();
  // The prompt ends without a new line, so the two questions of QUIT and EXIT join on one line. A
  // third would lengthen it.
  EXPECT_EQ(lines.at(0), "CONFIRM EXIT [NO]:CONFIRM EXIT [NO]:");
}

TEST_F(Dispatcher, LogCommandsKeepTheMainFlag) {
  ConsoleCapture console;
  EXPECT_EQ(run("CLOSE LOG"), "OPEN LOG");
  input("dispatcher_test.log\n");
  EXPECT_EQ(run("OPEN LOG"), "INPUT DATA");
  EXPECT_TRUE(main_state().log_open);
  // The only queued file name was used by the first OPEN LOG. This one warns, and its next command
  // is the same, so the console text below tells the two apart.
  EXPECT_EQ(run("OPEN LOG"), "INPUT DATA");
  EXPECT_EQ(run("CLOSE LOG"), "EXIT");
  EXPECT_FALSE(main_state().log_open);
  const std::string text = console.text();
  EXPECT_NE(text.find("WARNING: Log file is not open\n"), std::string::npos);
  EXPECT_NE(text.find("WARNING: Log file is already open\n"), std::string::npos);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Dispatcher, AddLeavesMaskedElementsAndSubtractDoesNot) {
  arrays(3, 2, true);
  define(current(), 10.0f);
  define(memory(), 1.0f);
  std::fill(memory().variances.begin(), memory().variances.end(), 0.5f);
  // Only element (2, 1) is masked; the others show the ordinary result.
  current().mask[current().index(2, 1)] = 1;
  current().mask_defined = true;
  run("ADD");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current().data[current().index(1, 1)], 11.0f);
  EXPECT_EQ(current().data[current().index(2, 1)], 10.0f);
  EXPECT_EQ(current().variances[current().index(1, 2)], 0.5f);
  // The mask protects the variance as well as the value: it stays 0, while an unmasked element
  // gets 0 + 0.5.
  EXPECT_EQ(current().variances[current().index(2, 1)], 0.0f);
  run("SUBTRACT");
  EXPECT_EQ(current().data[current().index(1, 1)], 10.0f);
  // Subtraction ignores the mask: 10 - 1 = 9, although ADD never raised this element to 11.
  EXPECT_EQ(current().data[current().index(2, 1)], 9.0f);
  EXPECT_EQ(current().variances[current().index(2, 1)], 0.5f);
}

TEST_F(Dispatcher, MultiplyPropagatesVariancesWithTheDataBeforeTheProduct) {
  arrays(2, 1, true);
  define(current(), 3.0f);
  define(memory(), 2.0f);
  std::fill(current().variances.begin(), current().variances.end(), 0.25f);
  std::fill(memory().variances.begin(), memory().variances.end(), 1.0f);
  run("MULTIPLY");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current().data[0], 6.0f);
  // Gives 9 * 1 + 4 * 0.25 = 10. Using the product 6 in place of the old value 3 would give 36 + 1
  // = 37.
  EXPECT_EQ(current().variances[0], 3.0f * 3.0f * 1.0f + 2.0f * 2.0f * 0.25f);
}

TEST_F(Dispatcher, StoreThenRecallRestoresTheRegionAndExperiment) {
  arrays(4, 3, false);
  define(current(), 0.0f);
  current().data[current().index(2, 2)] = 7.0f;
  current().roi = {2, 2, 3, 3};
  record_pointers().current_experiment->wavelength = 1.5e-10f;
  EXPECT_EQ(run("STORE"), "INPUT DATA");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(memory().defined);
  EXPECT_EQ(memory().data[memory().index(2, 2)], 7.0f);

  // Overwrites the data and then the wavelength, so the values checked after RECALL can only come
  // from the memory.
  define(current(), 5.0f);
  record_pointers().current_experiment->wavelength = 2.0e-10f;
  EXPECT_EQ(run("RECALL"), "FIT");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current().data[current().index(2, 2)], 7.0f);
  EXPECT_EQ(current().roi.x_end, 3);
  EXPECT_EQ(current().roi.y_end, 3);
  EXPECT_EQ(record_pointers().current_experiment->wavelength, 1.5e-10f);
}

TEST_F(Dispatcher, StoreIntoASmallerMemoryFailsWithAStatusAndCopiesNoData) {
  program_state& run_state = main_state();
  TVO_ARRAYS(4, 3, true, false, false, 0, *run_state.pointers.current_data, *run_state.pointers.memory_data,
             run_state.results, status);
  // A memory of 2 by 2 elements cannot take a 4 by 3 region.
  IO_IMAGE_FREE(memory(), status);
  IO_IMAGE_ALLOCATE(2, 2, false, memory(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  define(current(), 4.0f);
  ConsoleCapture console;
  run("STORE");
  EXPECT_NE(status, STATUS_GOOD);
  // The new memory still reads 0; a copied element would read 4.
  EXPECT_EQ(memory().data[0], 0.0f);
}

TEST_F(Dispatcher, RecallOfARegionBeyondTheCurrentArraysFailsOnTheCrossCheck) {
  arrays(4, 3, false);
  define(memory(), 1.0f);
  // The stored region reaches column 4 and row 3, beyond the 2 by 2 current arrays made below.
  memory().roi = {1, 1, 4, 3};
  IO_IMAGE_FREE(current(), status);
  IO_IMAGE_ALLOCATE(2, 2, false, current(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  run("RECALL");
  EXPECT_GT(status, TVO_BASE);
  EXPECT_LT(status, TVO_BASE + 10000);
  EXPECT_FALSE(current().defined);
}

TEST_F(Dispatcher, DimensionsRebuildTheArraysOrKeepThemOnAnEscape) {
  arrays(4, 3, false);
  define(current(), 1.0f);
  ConsoleCapture console;
  // The third answer is two backslashes, the escape, given after both sizes but before the rebuild
  // is confirmed.
  input("8\n5\n\\\\\n");
  run("DIMENSIONS");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(current().dim.x, 4);
  EXPECT_TRUE(current().defined);

  // Needed before the next run: a user escape left in the status would make the dispatcher offer
  // EXIT instead of performing DIMENSIONS.
  IO_STATUS_RESET(status);
  input("8\n5\nyes\nyes\n");
  EXPECT_EQ(run("DIMENSIONS"), "INPUT DATA");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current().dim.x, 8);
  EXPECT_EQ(current().dim.y, 5);
  EXPECT_TRUE(current().variances_exist);
  // Rebuilding discards the data of both the current arrays and the memory.
  EXPECT_FALSE(current().defined);
  EXPECT_FALSE(memory().defined);
}

TEST_F(Dispatcher, TitleAndLabelsChangeTheCurrentRecord) {
  ConsoleCapture console;
  input("Silicon powder\n");
  EXPECT_EQ(run("TITLE"), "IMAGE");
  EXPECT_EQ(current().title, "Silicon powder");
  input("2-theta\n");
  run("X-AXIS LABEL");
  EXPECT_EQ(current().x_axis_label, "2-theta");
}

TEST_F(Dispatcher, ListingPagesTheHelpLinesAndOffersHelp) {
  IO_SET_NUMLINES(20, status);
  ConsoleCapture console;
  input("q\n");  // leave the pager after the first page
  EXPECT_EQ(run("?"), "HELP");
  const std::vector<std::string> lines = console.lines();
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[0], "?: List of available commands and functions");
  // Index 19 is the twentieth line, the last that fits the page length set above.
  EXPECT_EQ(lines[19], "COLOUR TABLE: Choice of colour table and index range");
}

TEST_F(Dispatcher, TextCommandsPageTheirTextsAndOfferThemselvesAgain) {
  ConsoleCapture console;
  input("q\nq\n");
  EXPECT_EQ(run("HELP"), "HELP");
  EXPECT_EQ(run("CHANGES"), "CHANGES");
  EXPECT_EQ(run("BANNER"), "MESSAGE");
  EXPECT_EQ(status, STATUS_GOOD);
  const std::string text = console.text();
  EXPECT_NE(text.find("BEGINNING OF talvo HELP TEXT, SEE User Guide FOR"), std::string::npos);
  EXPECT_NE(text.find("IMPORTANT CHANGES IN TALVO VERSIONS"), std::string::npos);
  EXPECT_EQ(text.find("ERROR"), std::string::npos);
}

TEST_F(Dispatcher, WaitTakesOneLineOfStandardInput) {
  ConsoleCapture console;
  input("anything\nINFORMATION\n");
  EXPECT_EQ(run("WAIT"), "IMAGE");
  std::string line;
  // The second queued line must still be unread: WAIT may take one line only, or it would swallow
  // the command that follows.
  ASSERT_TRUE(stdin_read_line(line));
  EXPECT_EQ(line, "INFORMATION");
  EXPECT_EQ(console.text(), "WAIT: Enter <RETURN> to continue:");
}

TEST_F(Dispatcher, RunMacroOffersTheMacroJustRecorded) {
  ConsoleCapture console;
  input("dispatcher_record.mac\nFIT\n");
  EXPECT_EQ(run("START MACRO"), "INPUT DATA");
  EXPECT_EQ(run("FIT"), "FIT");
  EXPECT_EQ(run("STOP MACRO"), "SEQUENCE");
  EXPECT_EQ(status, STATUS_GOOD);
  // The name typed for START MACRO has become the input macro file by the time recording has
  // stopped.
  EXPECT_EQ(interface_state().input_macro_file, "dispatcher_record.mac");
}

TEST_F(Dispatcher, TestOutputIsBounded) {
  ConsoleCapture console;
  EXPECT_EQ(run("ZZ_TEST"), "ZZ_TEST");
  const std::vector<std::string> lines = console.lines();
  // Exactly ten lines, numbered 0001 to 0010, so the command ends by itself without any input.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "INFO: Writing canna_mesh2_0001.mdf");
  EXPECT_EQ(lines[9], "INFO: Writing canna_mesh2_0010.mdf");
}

}  // namespace
}  // namespace talvo::test::dispatcher_test
