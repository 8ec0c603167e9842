// Stepping back over the last line of a text unit that keeps its last line,
// as the macro recorder and the PostScript writer do, in a file that cannot
// be cut: a named pipe, a pipe or a file behind one of the run's streams
// receives exactly what a regular file holds at the close.
#include "dialogue/files/text_units.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "dialogue/outputs/run_streams.h"
#include "support/capture.h"
#include "support/file_text.h"
#include "support/pipe_reader.h"
#include "support/scratch_folder.h"

namespace text_units_test {
namespace {

using talvo::test::read_file;
using talvo::test::write_file;

class TextUnits : public talvo::test::FreshRun {
 protected:
  std::string path(const std::string& name) const { return scratch_.path(name); }
  talvo::test::ScratchFolder scratch_{"text_units"};
};

// A recording: typed lines written and then stepped back over to be
// written again whole, a line in pieces, a second step back with nothing
// left to step over, a step back from the middle of a line (the line
// before it goes with it), and a last line that only the close ends.
void record(int unit) {
  using talvo::unit_backspace;
  using talvo::unit_write;
  unit_write(unit, "%!*\\ BEGINNING OF IO MACRO FILE", true);
  unit_write(unit, "STATI", true);
  EXPECT_EQ(unit_backspace(unit), talvo::UNIT_OK);
  unit_write(unit, "STATISTICS", true);
  unit_write(unit, "IN", false);
  unit_write(unit, "PUT DATA", true);
  EXPECT_EQ(unit_backspace(unit), talvo::UNIT_OK);
  EXPECT_EQ(unit_backspace(unit), talvo::UNIT_OK);
  unit_write(unit, "INPUT DATA", true);
  unit_write(unit, "half a line", false);
  EXPECT_EQ(unit_backspace(unit), talvo::UNIT_OK);
  unit_write(unit, "", true);
  unit_write(unit, "0.1 0.1 scale", true);
  EXPECT_EQ(unit_backspace(unit), talvo::UNIT_OK);
  unit_write(unit, "% End of PostScript file", true);
  unit_write(unit, "no line end", false);
}

// What a reader of the named pipe (there from now on) or of the pipe gets,
// read to its end.
std::function<std::string()> reader(const std::string& pipe_name, int pipe_end = -1) {
  if (pipe_end < 0) {
    auto pipe = std::make_shared<talvo::test::PipeReader>(pipe_name);
    return [=] { return pipe->text(); };
  }
  auto text = std::make_shared<std::string>();
  auto thread = std::make_shared<std::thread>([=] {
    const int in = pipe_end;
    char block[256];
    for (ssize_t got; (got = ::read(in, block, sizeof block)) > 0;) text->append(block, static_cast<std::size_t>(got));
    ::close(in);
  });
  return [=] {
    thread->join();
    return *text;
  };
}

TEST_F(TextUnits, SteppingBackInAStreamGivesWhatAFileHolds) {
  ASSERT_EQ(talvo::unit_open(30, path("file.mac"), talvo::UnitMode::Write), talvo::UNIT_OK);
  talvo::unit_keep_last_line(30);
  record(30);
  ASSERT_EQ(talvo::unit_close(30), talvo::UNIT_OK);
  const std::string file = read_file(path("file.mac"));
  ASSERT_EQ(file, "%!*\\ BEGINNING OF IO MACRO FILE\nSTATISTICS\n\n% End of PostScript file\nno line end");

  // The streams: named pipes opened as a log or recorded macro is and as
  // a PostScript file is, a pipe and a regular file behind descriptors the
  // run was given (between what others write there before and after).
  ASSERT_EQ(::mkfifo(path("named_pipe").c_str(), 0600), 0);
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  const int console = ::open(path("console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(console, 0);
  talvo::note_run_streams();
  ASSERT_EQ(::write(console, "before\n", 7), 7);
  const struct {
    const char* what;
    std::string name;
    talvo::UnitMode mode;
    std::function<std::string()> received;
  } streams[] = {
      {"named pipe", path("named_pipe"), talvo::UnitMode::Write, reader(path("named_pipe"))},
      {"named pipe replaced", path("named_pipe"), talvo::UnitMode::Replace, nullptr},
      {"pipe given", "/dev/fd/" + std::to_string(ends[1]), talvo::UnitMode::Write, reader("", ends[0])},
      {"file given", "/proc/self/fd/" + std::to_string(console), talvo::UnitMode::Append,
       [&] { return read_file(path("console.txt")); }},
  };
  for (const auto& s : streams) {
    SCOPED_TRACE(s.what);
    const std::function<std::string()> received = s.received ? s.received : reader(s.name);
    ASSERT_EQ(talvo::unit_open(30, s.name, s.mode), talvo::UNIT_OK);
    talvo::unit_keep_last_line(30);
    record(30);
    EXPECT_EQ(talvo::unit_close(30), talvo::UNIT_OK);
    if (s.name == "/dev/fd/" + std::to_string(ends[1])) ::close(ends[1]);
    const std::string text = received();
    EXPECT_EQ(text, s.mode == talvo::UnitMode::Append ? "before\n" + file : file);
  }
  ::close(console);
}

// A log or a recording hands each line to its file as soon as the line
// is complete, so that a run that ends without closing it (killed) keeps
// the lines; a line not yet ended waits for its end.
TEST_F(TextUnits, ALogsLinesReachTheFileAsTheyAreComplete) {
  for (const talvo::UnitMode mode : {talvo::UnitMode::Write, talvo::UnitMode::Append}) {
    SCOPED_TRACE(mode == talvo::UnitMode::Write ? "write" : "append");
    const std::string log = path("run.log");
    write_file(log, "");
    ASSERT_EQ(talvo::unit_open(30, log, mode), talvo::UNIT_OK);
    EXPECT_EQ(talvo::unit_write(30, "first", true), talvo::UNIT_OK);
    EXPECT_EQ(talvo::unit_write(30, "ENTER COMMAND:", false), talvo::UNIT_OK);
    EXPECT_EQ(read_file(log), "first\n");
    EXPECT_EQ(talvo::unit_write(30, "STATISTICS", true), talvo::UNIT_OK);
    EXPECT_EQ(read_file(log), "first\nENTER COMMAND:STATISTICS\n");
    EXPECT_EQ(talvo::unit_close(30), talvo::UNIT_OK);
  }
}

}  // namespace
}  // namespace text_units_test
