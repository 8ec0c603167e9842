/*
 * Pins down how an error status is recorded, reset and turned into a console report. A status
 * value carries a module number and an error class, and beside it the dialogue keeps the position
 * where the error was first noticed. Saving a position, resetting and reporting all work on that
 * shared position, so the order of calls within a test matters. The report tests capture the
 * console and compare it line by line.
 */
#include <gtest/gtest.h>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;
using talvo::test::ConsoleCapture;

namespace status_test {
namespace {

class StatusTest : public talvo::test::FreshRun {};

std::vector<std::string> report(int32_t value) {
  ConsoleCapture out;
  IO_STATUS_REPORT(value);
  return out.lines();
}

// An error is noticed in the inner routine first and then passed outwards, so the first save names
// its origin and the later one is ignored until a reset.
TEST_F(StatusTest, FirstSaveAfterResetIsKept) {
  IO_STATUS_SAVE("Subroutine INNER V1.0 ");
  IO_STATUS_SAVE("Subroutine OUTER V2.0 ");
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine INNER V1.0");
  // The position is held at a fixed 132 characters filled with blanks, which is why the other
  // comparisons trim it.
  EXPECT_EQ(io_error_position().size(), 132u);
  IO_STATUS_RESET(status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(trim_blanks(io_error_position()).empty());
}

// 200 characters are cut to the first 132, which leaves no blanks to trim.
TEST_F(StatusTest, LongPositionIsCut) {
  IO_STATUS_SAVE(std::string(200, 'x'));
  EXPECT_EQ(io_error_position(), std::string(132, 'x'));
}

// A routine entered with a bad status prints nothing and hands the status on unchanged; it only
// saves its own name as the position, as none was stored yet.
TEST_F(StatusTest, EntryCheckRecordsPositionAndRoutineDoesNothing) {
  status = IO_BASE + 5;
  ConsoleCapture out;
  IO_WRITE("should not appear", status);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(status, IO_BASE + 5);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine IO_WRITE V0.1");
}

// Each reset clears the position, but only the first one also sets up the dialogue. Changed
// settings must therefore survive this reset, which is not the first.
TEST_F(StatusTest, SecondResetDoesNotReinitialiseDialogue) {
  io_state().INPUT_MACRO = true;
  io_state().SEPARATORS = ";";
  IO_STATUS_SAVE("Subroutine X V1 ");
  IO_STATUS_RESET(status);
  EXPECT_TRUE(io_state().INPUT_MACRO);
  EXPECT_EQ(io_state().SEPARATORS, ";");
  EXPECT_TRUE(trim_blanks(io_error_position()).empty());
}

TEST_F(StatusTest, FirstResetInitialisesDialogue) {
  // Makes the next reset count as the first again. The values set below differ from the defaults,
  // so each one shows that it was really put back.
  io_status_reset_for_tests();
  io_state().LINE_USED_UP = false;
  io_state().SEPARATORS = "x";
  io_state().NUM_SEPARATORS = 1;
  io_state().VARIABLES.count = 7;
  IO_STATUS_RESET(status);
  EXPECT_TRUE(io_state().LINE_USED_UP);
  EXPECT_EQ(io_state().NUM_SEPARATORS, 3);
  EXPECT_EQ(io_state().SEPARATORS, std::string(" ,\t"));
  EXPECT_EQ(io_state().LINES_PER_PAGE, 16);
  EXPECT_EQ(io_state().VARIABLES.count, 0);
}

TEST_F(StatusTest, ErrnumTable) {
  struct Case {
    int32_t in, out;
  } cases[] = {
      {140005, 5},
      {-140005, 5},
      {STATUS_USER_ESCAPE, STATUS_USER_ESCAPE},
      {STATUS_GOOD, STATUS_GOOD},
      {STATUS_NO_RESPONSE, STATUS_NO_RESPONSE},
      {INT32_MIN, 3648},  // 2147483648 mod 10000, without overflow
      {11010, 1010},
  };
  // The sign and the module number are dropped: 140005 and -140005 both give 5, and 11010 gives
  // 1010. The special values must be caught before that: STATUS_NO_RESPONSE is -2147483646 and
  // would otherwise come out as 3646.
  for (const Case& c : cases) EXPECT_EQ(IO_STATUS_ERRNUM(c.in), c.out) << c.in;
}

// The value divided by 10000 picks the module and the remainder picks the class: 20016 is module
// 2, class 16. The two parts are looked up separately, so -10005 has an unknown module but still
// the class text of 10005, and 990001 has no module 99 yet is named as class 1.
TEST_F(StatusTest, ReportOfModuleAndClass) {
  struct Case {
    int32_t value;
    const char* module;
    const char* klass;
  } cases[] = {
      {10005, "IO: Input/Output and Status", "First dimension region of interest illegally defined"},
      {110002, "TALVO (TVO): 2-D fitting module", "Second array dimension illegally defined"},
      {9980000 + 9999, "SPECIAL: using standard status values",
       "Other, undefined error (doesn't fit normal categories)"},
      {20016, "MA: Mathematics", "Fourth of greater dimension: illegal relationship between two variables"},
      {180040, "FIO: File Input/Output Module", "Fourth or greater dimension external array limit exceeded"},
      {130011, "PG: \"Plain Graphics\"", "Third dimension internal array limit exceeded"},
      {140000 + 2001, "GS: \"Graphics System\"", "Failed to open X-11 window (use \"xhost+\" on X-server ?)"},
      {11010, "IO: Input/Output and Status", "Write to output file failed"},
      {-10005, "UNKNOWN:", "First dimension region of interest illegally defined"},
      {990001, "UNKNOWN:", "First array dimension illegally defined"},
  };
  for (const Case& c : cases) {
    IO_STATUS_SAVE("Subroutine SOMEWHERE V0.1 ");
    auto lines = report(c.value);
    // Stops the test here on a wrong count, since the lines below are read by index.
    ASSERT_EQ(lines.size(), 9u) << c.value;
    EXPECT_EQ(lines[0], " ");
    EXPECT_EQ(lines[1], "STATUS: The error was identified in module:");
    EXPECT_EQ(lines[2], c.module);
    EXPECT_EQ(lines[3], " ");
    EXPECT_EQ(lines[4], "STATUS: Position where error condition was identified");
    EXPECT_EQ(lines[5], "Subroutine SOMEWHERE V0.1");
    EXPECT_EQ(lines[6], " ");
    EXPECT_EQ(lines[7], "STATUS: The error condition has been classified as:");
    EXPECT_EQ(lines[8], c.klass);
  }
}

// The value is -2147483645, whose remainder 3645 has no class text. The empty position still takes
// one blank line, and the warning adds another, which makes ten lines instead of nine.
TEST_F(StatusTest, ReportOfUnknownClassAndNoPosition) {
  auto lines = report(STATUS_NO_RESPONSE + 1);
  std::vector<std::string> want = {
      " ",
      "STATUS: The error was identified in module:",
      "UNKNOWN:",
      " ",
      "STATUS: Position where error condition was identified",
      " ",
      "WARNING: Unknown value for the status variable; value =    -2147483645",
      " ",
      "STATUS: The error condition has been classified as:",
      "Undefined error value",
  };
  EXPECT_EQ(lines, want);
}

TEST_F(StatusTest, ReportOfMostNegativeValue) {
  auto lines = report(INT32_MIN);
  // This value has no positive counterpart in 32 bits, yet must be printed in full. The check
  // guards the reads up to index 6.
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[2], "UNKNOWN:");
  EXPECT_EQ(lines[6], "WARNING: Unknown value for the status variable; value =    -2147483648");
}

// The user escape and the input used up without a response are no errors:
// each is said in words, whatever position is stored.
TEST_F(StatusTest, ReportOfGoodEscapeAndNoResponse) {
  // Must come before the save: a good status is silent only while no position is stored.
  EXPECT_TRUE(report(STATUS_GOOD).empty());
  IO_STATUS_SAVE("Subroutine IO_X V0.1 ");
  std::vector<std::string> good = {
      " ",
      "STATUS: The \"status\" value appears to be good, but an error position has",
      "been reported in:",
      "Subroutine IO_X V0.1",
      "This is probably due to incorrect calling arguments",
  };
  EXPECT_EQ(report(STATUS_GOOD), good);
  std::vector<std::string> esc = {" ", "STATUS: The \"status\" value is set to the user escape value"};
  EXPECT_EQ(report(STATUS_USER_ESCAPE), esc);
  std::vector<std::string> no_response = {
      " ", "STATUS: The \"status\" value is set to the no response value: the input was",
      "used up without producing a response (for example by an assignment)"};
  EXPECT_EQ(report(STATUS_NO_RESPONSE), no_response);
}

}  // namespace
}  // namespace status_test
