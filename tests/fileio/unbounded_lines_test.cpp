// Text read by the file readers is bounded: a file of 100 kB without a line
// end (also within a header's braces) gives the reader's message, and an
// endless device (/dev/zero) is refused before it is read; each leaves the
// data record as it was, without filling the memory or hanging.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fileio/detector/adsc_input.h"
#include "fileio/detector/bruker_input.h"
#include "fileio/detector/gas2d_input.h"
#include "fileio/detector/vasko_format.h"
#include "fileio/text/ascii_2d.h"
#include "fileio/text/curvo.h"
#include "fileio/text/text_1d_input.h"
#include "fileio_fixture.h"

namespace talvo::test::unbounded_lines_test {
namespace {

// The file layer's state is reset around each test by FileioRun itself.
class UnboundedLines : public FileioRun {};

// Numbers and blanks, 100 kB of them, with no line end anywhere.
std::string endless_line() {
  std::string text;
  while (text.size() < 100000) text += "12 ";
  return text;
}

TEST_F(UnboundedLines, EveryTextReaderRefusesAndKeepsTheRecord) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  const std::string long_line = path("long_line.txt");
  write_text(long_line, endless_line());
  // The same after the opening brace of a header of keys and values.
  const std::string long_header = path("long_header.txt");
  write_text(long_header, "{" + endless_line());

  // Each reader is given the file's name and the answers it asks for after
  // the name; a refused file asks nothing more.
  using reader = std::function<void(std::string file, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment)>;
  // The message ends a console line (a prompt answered from the input may
  // stand before it); a reader that reads no lines says another thing of
  // a file that is not its format than of a device.
  struct Case {
    const char* name;
    reader read;
    const char* message;
    const char* file_message = nullptr;
  };
  int32_t code = 0;
  const Case cases[] = {
      {"2-D ASCII",
       [&](std::string file, IMAGE_RECORD& d, EXPERIMENT_RECORD&) {
         input(file + "\n4\n3\n0\n");
         std::string name;
         FIO_IN_2DASCII(false, name, code, d, status);
       },
       "WARNING: File could not be opened successfully"},
      {"1-D columns",
       [&](std::string file, IMAGE_RECORD& d, EXPERIMENT_RECORD&) {
         input(file + "\nVERTICAL COLUMNS\n0\n0\n0\n1\n2\n");
         read_free_format_curve(d, status);
       },
       "WARNING: File could not be opened successfully"},
      {"1-D value list",
       [&](std::string file, IMAGE_RECORD& d, EXPERIMENT_RECORD&) {
         int32_t count = -7;
         FIO_IN_1DASCII(file, d.dim.x, code, count, d.data.data(), status);
         EXPECT_EQ(count, -7);
       },
       "WARNING: Problem reading from input file"},
      {"CURVO",
       [&](std::string file, IMAGE_RECORD& d, EXPERIMENT_RECORD& e) { FIO_IN_CURVO(true, file, d, e, code, status); },
       "WARNING: Problem reading from input file"},
      {"ADSC",
       [&](std::string file, IMAGE_RECORD& d, EXPERIMENT_RECORD& e) { FIO_IN_ADSC(true, file, d, e, code, status); },
       "WARNING: Error in reading start of header: image not input"},
      {"Bruker",
       [&](std::string file, IMAGE_RECORD& d, EXPERIMENT_RECORD& e) { FIO_IN_BRUKER(true, file, d, e, code, status); },
       "WARNING: Error in inputting header line", "format =         -1"},
      {"VASKO",
       [&](std::string file, IMAGE_RECORD& d, EXPERIMENT_RECORD& e) { FIO_IN_VASKO(true, file, d, e, code, status); },
       "WARNING: Error in reading start of header: image not input"},
      {"gas detector",
       [&](std::string file, IMAGE_RECORD& d, EXPERIMENT_RECORD&) {
         input(file + "\n");
         FIO_IN_GAS2D(false, "", d, code, status);
       },
       "WARNING: Bad input, before image header section. No data input"},
  };
  for (const Case& c : cases) {
    for (const std::string& file : {long_line, long_header, std::string("/dev/zero")}) {
      SCOPED_TRACE(std::string(c.name) + " reading " + file);
      RefusedReadTarget target;
      status = STATUS_GOOD;
      std::vector<std::string> lines;
      {
        ConsoleCapture console;
        c.read(file, target.data, target.experiment);
        lines = console.lines();
      }
      const bool device = file == "/dev/zero";
      const std::string message = device                     ? "WARNING: /dev/zero is not a regular file"
                                  : c.file_message != nullptr ? c.file_message
                                                              : c.message;
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.ends_with(message); }))
          << ::testing::PrintToString(lines);
      // A reader that asks for the name asks again after the refusal, and
      // the input ends there.
      if (device && status == STATUS_USER_ESCAPE) status = STATUS_GOOD;
      EXPECT_EQ(status, STATUS_GOOD);
      expect_target_kept(target);
    }
  }
}

}  // namespace
}  // namespace talvo::test::unbounded_lines_test
