// Information, internal memory, stop watch and the fixed texts.
#include <gtest/gtest.h>

#include "dialogue/console/pager.h"
#include "interface_fixture.h"
#include "main/interface/information.h"
#include "main/interface/main_program.h"
#include "main/interface/texts.h"

namespace talvo::test::information_test {
namespace {

using Information = InterfaceRun;

// Defining a record adds lines to the report, so the same call is checked twice and the indexes
// shift between the two halves: 17 lines with both records undefined, 19 once both are defined.
TEST_F(Information, ReportsBothRecordsAndLeavesOutTheDefinedLinesWhenUndefined) {
  arrays(4, 3, true);
  // The region differs from the full 4 by 3 array, so the ROI lines must come from roi and not
  // from the array size; the memory's region is left alone and its end is reported as 0.
  current().roi = {1, 2, 3, 3};
  std::vector<std::string> lines;
  {
    ConsoleCapture console;
    TVO_INFORMATION(current(), memory(), status);
    lines = console.lines();
  }
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "INFO: Main data-set has          4 elements in the X-direction");
  EXPECT_EQ(lines[1], "INFO: Main data-set have          3 elements in the Y-direction");
  EXPECT_EQ(lines[2], "INFO: Variance arrays exist, error propagation will be performed.");
  EXPECT_EQ(lines[5], "INFO: Start element of ROI in the X-direction is          1");
  EXPECT_EQ(lines[8], "INFO: End element of ROI in the Y-direction is            3");
  EXPECT_EQ(lines[9], "INFO: Memory data-set has          4 elements in the X-direction");
  EXPECT_EQ(lines[16], "INFO: End element of memory ROI in the Y-direction is            0");

  define(current(), 1.0f);
  define(memory(), 1.0f);
  // Only the flag is cleared, with the arrays left as they were: the report's variance line
  // follows the flag.
  current().variances_exist = false;
  {
    ConsoleCapture console;
    TVO_INFORMATION(current(), memory(), status);
    lines = console.lines();
  }
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[2], "INFO: No variance arrays exist, (no error propagation).");
  EXPECT_EQ(lines[3], "INFO: Current data is defined");
  EXPECT_EQ(lines[4], "INFO: Current data; number of defined elements in the X-direction          4");
  EXPECT_EQ(lines[12], "INFO: Memory defined");
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Information, InternalMemoryChecksTheArraysOnly) {
  {
    // The inner scope ends this capture before the second one starts, so each call's output is
    // checked by itself. Without arrays the call prints nothing and reports through the status
    // alone.
    ConsoleCapture console;
    TVO_INTERNALMEMORY(current(), status);
    EXPECT_EQ(console.text(), "");
  }
  EXPECT_EQ(status, TVO_BASE + 1);
  // The first 35 characters are exactly the routine name, its version and one blank; whatever
  // follows them is not compared.
  EXPECT_EQ(io_error_position().substr(0, 35), "Subroutine TVO_INTERNALMEMORY V0.3 ");
  // The status still holds the first call's error and is cleared before the call that must end
  // with STATUS_GOOD.
  IO_STATUS_RESET(status);
  arrays(4, 3, false);
  ConsoleCapture console;
  TVO_INTERNALMEMORY(current(), status);
  EXPECT_EQ(console.lines(), std::vector<std::string>{"WARNING: NOT PRESENTLY IMPLEMENTED"});
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST(StopWatch, LineGivesMinutesAndSeconds) {
  // 83.5 s is one whole minute with 23.5 s left over. The seconds fill six characters with three
  // decimals, hence the extra blank before 5.250.
  EXPECT_EQ(stop_watch_line(83.5f), "Elapse time =    1 Minutes 23.500 Seconds");
  EXPECT_EQ(stop_watch_line(5.25f), "Elapse time =    0 Minutes  5.250 Seconds");
  EXPECT_EQ(stop_watch_line(125.0f), "Elapse time =    2 Minutes  5.000 Seconds");
}

TEST_F(Information, StopWatchReadsTwoLinesAndEndsAtTheEndOfInput) {
  // One line answers the start prompt; the stop prompt then meets the end of input, which must
  // stop the watch without an error.
  input("\n");
  ConsoleCapture console;
  TVO_STOP_WATCH(status);
  const std::vector<std::string> lines = console.lines();
  ASSERT_EQ(lines.size(), 1u);
  // The seconds are whatever the machine took between the two reads: only
  // the layout of the line is fixed.
  const std::string start =
      "PRESS RETURN TO START STOP WATCH:PRESS RETURN TO STOP STOP WATCH:Elapse time =    0 Minutes ";
  EXPECT_EQ(lines[0].substr(0, start.size()), start);
  // The 14 characters are six for the seconds and eight for " Seconds".
  EXPECT_EQ(lines[0].size(), start.size() + 14) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" Seconds")) << lines[0];
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST(Texts, KeepTheirWidthsAndFramingLines) {
  struct Case {
    // Only a reference is held, so the vector behind each text has to outlive the loop.
    const std::vector<std::string>& lines;
    std::size_t width;
  };
  for (Case c : {Case{help_gui_text(), 46}, Case{help_text(), 79}, Case{changes_text(), 82},
                 Case{name_letters_text(), 68}, Case{vectors_welcome_text(), 45}}) {
    // An empty text would pass the width loop without a single check.
    ASSERT_FALSE(c.lines.empty());
    for (const std::string& line : c.lines) EXPECT_EQ(line.size(), c.width) << line;
  }
  EXPECT_EQ(name_letters_text().size(), 16u);
  // The search is case-sensitive and within one line: a phrase split over two lines is not found,
  // and its position in the text is not checked.
  auto contains = [](const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(contains(help_text(), "BEGINNING OF talvo HELP TEXT, SEE User Guide FOR"));
  EXPECT_TRUE(contains(help_text(), "TALVO COMMANDS"));
  EXPECT_TRUE(contains(help_text(), "\"3-D SURFACE PLOT\""));
  EXPECT_TRUE(contains(help_text(), "END OF talvo HELP TEXT, SEE User Guide FOR MORE"));
  EXPECT_TRUE(contains(changes_text(), "IMPORTANT CHANGES IN TALVO VERSIONS"));
  EXPECT_TRUE(contains(changes_text(), "FROM TALVO VERSION 14.001 TO 14.013"));
  EXPECT_TRUE(contains(changes_text(), "END OF VERSION CHANGES TEXT"));
  EXPECT_TRUE(contains(help_gui_text(), "Welcome to the TALVO Main graphical menu"));
  EXPECT_TRUE(contains(vectors_welcome_text(), "(NOTE: THIS INTERFACE IS UNDER DEVELOPMENT"));
}

TEST_F(Information, BannerTextHasSeventeenLines) {
  const std::vector<std::string> banner = banner_text("V18.002");
  ASSERT_EQ(banner.size(), 17u);
  // The whole line is compared, leading blanks included; the "V" comes from the argument.
  EXPECT_EQ(banner[1], "                      PROGRAM  TALVO  Version: V18.002");
  EXPECT_EQ(banner[3], "                           \"Big Data\" Crusher!!!");
}

}  // namespace
}  // namespace talvo::test::information_test
