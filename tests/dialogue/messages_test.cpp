/*
 * Tests the way of a line of text from the write calls to the console, the log and numbered file
 * units, and the table of units underneath. Console text is caught by a ConsoleCapture, and file
 * text is read back once its unit is closed. The unit table, the log flag in io_state() and the
 * failure kept for a unit are shared state, so the order of open, failure, report and close is
 * part of what is checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/text_units.h"
#include "dialogue/outputs/text_output_failure.h"
#include "support/capture.h"
#include "support/file_text.h"

using namespace talvo;
using talvo::test::ConsoleCapture;
using talvo::test::read_file;

namespace messages_test {
namespace {

class MessagesTest : public talvo::test::FreshRun {};

TEST_F(MessagesTest, WriteTrimsAndBlankLineIsOneBlank) {
  ConsoleCapture out;
  IO_WRITE("INFO: hello   ", status);
  IO_WRITE("     ", status);
  IO_WRITE("", status);
  IO_WRITE("  indented", status);
  IO_WRITENA("Prompt:   ", status);
  IO_WRITENA("    ", status);
  // Trailing blanks go and leading ones stay; a blank or empty line still gives one blank and a
  // line end. IO_WRITENA adds nothing for an all-blank text, so the output stops right after
  // "Prompt:".
  EXPECT_EQ(out.text(), "INFO: hello\n \n \n  indented\nPrompt:");
  EXPECT_EQ(status, STATUS_GOOD);
}

// Lines held back on a thread come out later, through IO_WRITE and in their
// order; prompts, other threads' lines and lines after the capture ends go
// out at once, and an inner capture takes the lines while it lives.
TEST_F(MessagesTest, CaptureHoldsThisThreadsLinesUntilWritten) {
  ConsoleCapture out;
  std::vector<std::string> held;
  std::vector<std::string> inner_lines;
  {
    message_capture capture;
    IO_WRITE("first  ", status);
    IO_WRITE("", status);
    IO_WRITENA("Prompt: ", status);
    // Joined at once, so that this line has a fixed place in the output: right behind the prompt,
    // which left no line end.
    std::thread([] { say("from another thread"); }).join();
    {
      message_capture inner;
      IO_WRITE("inner", status);
      inner_lines = inner.take();
    }
    IO_WRITE("second", status);
    held = capture.take();
    // The first take emptied the capture, so a second one finds nothing.
    EXPECT_TRUE(capture.take().empty());
  }
  IO_WRITE("after", status);
  write_messages(held, status);
  // Lines are held in their written form: "first  " without its trailing blanks, the empty line as
  // one blank.
  EXPECT_EQ(held, (std::vector<std::string>{"first", " ", "second"}));
  EXPECT_EQ(inner_lines, std::vector<std::string>{"inner"});
  EXPECT_EQ(out.text(), "Prompt:from another thread\nafter\nfirst\n \nsecond\n");
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(MessagesTest, LogReceivesLinesWhileOpen) {
  ASSERT_EQ(unit_open(LOG_UNIT, "messages_log.txt", UnitMode::Write), UNIT_OK);
  io_state().LOG_OPEN = true;
  {
    ConsoleCapture out;
    IO_WRITE("first  ", status);
    IO_WRITE("   ", status);
    IO_WRITENA("ANSWER: ", status);
    // Only the flag is cleared and the unit stays open: the flag decides whether a line is copied
    // to the log.
    io_state().LOG_OPEN = false;
    IO_WRITE("not logged", status);
  }
  unit_close(LOG_UNIT);
  EXPECT_EQ(read_file("messages_log.txt"), "first\n \nANSWER:");
}

TEST_F(MessagesTest, FileWriteAndFailure) {
  ASSERT_EQ(unit_open(17, "messages_file.txt", UnitMode::Write), UNIT_OK);
  IO_WRITE_FILE(17, "line one   ", status);
  IO_WRITE_FILE(17, "", status);
  IO_WRITENA_FILE(17, "no end ", status);
  IO_WRITENA_FILE(17, "  ", status);
  unit_close(17);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(read_file("messages_file.txt"), "line one\n \nno end");

  // /dev/full refuses every byte: the failure is reported, not taken for success.
  ASSERT_EQ(unit_open(18, "/dev/full", UnitMode::Write), UNIT_OK);
  ConsoleCapture out;
  std::string big(70000, 'x');
  // The status is checked before the unit is closed, so the write has to fail within this call and
  // not at the close.
  IO_WRITE_FILE(18, big, status);
  auto lines = out.lines();
  EXPECT_EQ(status, IO_BASE + 1010);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine IO_WRITE_FILE V0.3");
  // The file and the reason of the write that failed.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "WARNING: The file \"/dev/full\" cannot be written: it could not be written whole (the disk or "
                      "the quota is full, or a file size limit was reached)");
  unit_close(18);
}

// A writer's failure is its own unit's: the log failing after it (on a
// full disk of its own) does not change the file and the reason the writer
// reports, before or after the writer's close; the next open of the unit
// forgets it.
TEST_F(MessagesTest, EachUnitReportsItsOwnFailure) {
  const std::string log_name = "messages_full_log";
  // symlink() fails when the name exists, so a link left by an interrupted run goes first. The
  // link's own name lets the two warnings be told apart by path.
  std::remove(log_name.c_str());
  ASSERT_EQ(::symlink("/dev/full", log_name.c_str()), 0);
  const std::string lost =
      "WARNING: The PostScript file \"/dev/full\" cannot be written: it could not be written whole (the disk or the "
      "quota is full, or a file size limit was reached)";
  ASSERT_EQ(unit_open(17, "/dev/full", UnitMode::Write), UNIT_OK);
  unit_name_kind(17, "PostScript file");
  ConsoleCapture out;
  // unit_write only returns the failure; the console shows nothing of it until
  // report_text_output_failure is called.
  EXPECT_EQ(unit_write(17, std::string(70000, 'x'), true), UNIT_IO_ERROR);
  // The log takes the next line and fails in its turn: it says so and ends.
  ASSERT_EQ(unit_open(LOG_UNIT, log_name, UnitMode::Write), UNIT_OK);
  unit_name_kind(LOG_UNIT, "log file");
  io_state().LOG_OPEN = true;
  // The console gets the line first, then the log's warning. The failed log also clears LOG_OPEN.
  IO_WRITE("INFO: a line between the failure and its report", status);
  EXPECT_FALSE(io_state().LOG_OPEN);
  report_text_output_failure(17);
  unit_close(17);
  // The failure outlives the close: the same warning comes a second time.
  report_text_output_failure(17);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "INFO: a line between the failure and its report",
                             "WARNING: The log file \"" + log_name +
                                 "\" cannot be written: it could not be written whole (the disk or the quota is "
                                 "full, or a file size limit was reached)",
                             lost, lost}));
  EXPECT_EQ(failed_text_output(), "/dev/full");
  ASSERT_EQ(unit_open(17, "messages_file.txt", UnitMode::Write), UNIT_OK);
  // An empty path means that no failure is held: opening unit 17 again cleared its own, while the
  // log's stays.
  EXPECT_EQ(unit_failure_of(17).path, "");
  EXPECT_EQ(unit_failure_of(LOG_UNIT).path, log_name);
  unit_close(17);
  std::remove(log_name.c_str());
}

TEST(TextUnitsTest, TableRefusesSecondOpenAndUnknownUnits) {
  // There is no fixture here, so units left open by earlier tests are closed first; unit 5 has to
  // be free for the first open.
  unit_close_all();
  EXPECT_EQ(unit_open(5, "units_a.txt", UnitMode::Write), UNIT_OK);
  EXPECT_EQ(unit_open(5, "units_b.txt", UnitMode::Write), UNIT_IN_USE);
  EXPECT_EQ(unit_open(0, "units_b.txt", UnitMode::Write), UNIT_BAD_NUMBER);
  EXPECT_EQ(unit_open(100, "units_b.txt", UnitMode::Write), UNIT_BAD_NUMBER);
  EXPECT_EQ(unit_open(6, "no/such/dir/file", UnitMode::Write), UNIT_OPEN_FAILED);
  EXPECT_EQ(unit_open(6, "units_missing.txt", UnitMode::Read), UNIT_OPEN_FAILED);
  EXPECT_EQ(unit_close(7), UNIT_NOT_OPEN);
  std::string line;
  EXPECT_EQ(unit_read_line(7, line), UNIT_NOT_OPEN);
  EXPECT_EQ(unit_close(5), UNIT_OK);
  EXPECT_EQ(unit_free_number(), MAX_UNIT);
}

TEST(TextUnitsTest, WriteTruncatesReadAcceptsCrLfAndBackspaceReplacesLastLine) {
  unit_close_all();
  {
    std::ofstream f("units_rw.txt", std::ios::binary);
    f << "an old and much longer content\nsecond\r\nthird";
  }
  ASSERT_EQ(unit_open(9, "units_rw.txt", UnitMode::Write), UNIT_OK);
  unit_write(9, "one", true);
  unit_write(9, "STOP MACRO", true);
  // Steps back over "STOP MACRO". "END" is shorter, so the file must also be cut there; otherwise
  // " MACRO" would remain behind it.
  EXPECT_EQ(unit_backspace(9), UNIT_OK);
  unit_write(9, "END", true);
  unit_close(9);
  EXPECT_EQ(read_file("units_rw.txt"), "one\nEND\n");

  {
    std::ofstream f("units_rw.txt", std::ios::binary);
    f << "a\r\nb\nlast without end";
  }
  ASSERT_EQ(unit_open(9, "units_rw.txt", UnitMode::Read), UNIT_OK);
  std::string line;
  EXPECT_EQ(unit_read_line(9, line), UNIT_OK);
  EXPECT_EQ(line, "a");
  EXPECT_EQ(unit_read_line(9, line), UNIT_OK);
  EXPECT_EQ(line, "b");
  EXPECT_EQ(unit_backspace(9), UNIT_OK);
  EXPECT_EQ(unit_read_line(9, line), UNIT_OK);
  EXPECT_EQ(line, "b");
  // A last line without a line end still counts as a line; the end of the file is reported by the
  // read after it.
  EXPECT_EQ(unit_read_line(9, line), UNIT_OK);
  EXPECT_EQ(line, "last without end");
  EXPECT_EQ(unit_read_line(9, line), UNIT_END_OF_FILE);
  EXPECT_EQ(unit_write(9, "x", true), UNIT_IO_ERROR);
  unit_close(9);
}

}  // namespace
}  // namespace messages_test
