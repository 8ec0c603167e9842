// Numbered file series: member names, the next name of a series and a series
// deduced from its first and last names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogue/files/file_series.h"
#include "dialogue/console/messages.h"
#include "dialogue/platform.h"
#include "support/capture.h"

namespace file_series_test {
namespace {

namespace fs = std::filesystem;

// Fixture for the file name routines. NextNames switches the system code from row to row, and
// TearDown puts it back so that the last setting does not reach other tests.
class SeriesRun : public talvo::test::FreshRun {
 protected:
  void TearDown() override {
    talvo::reset_system_code_for_tests();
    FreshRun::TearDown();
  }
};

TEST_F(SeriesRun, MemberNames) {
  // A fixed width pads with zeros, and a number too long for it, 12345 in 4 digits, sets overflow
  // and leaves the name alone. Width 0 leaves the number out without an overflow. Trailing blanks
  // of prefix and postfix are dropped but leading ones stay, so "  a  ", 3 and "b  " give "
  // a03b".
  const struct {
    const char* prefix;
    int number;
    bool fixed;
    int digits;
    const char* postfix;
    const char* name;
    bool overflow;
  } cases[] = {
      {"scan_", 7, true, 4, ".tif", "scan_0007.tif", false},
      {"scan_", 7, false, 4, ".tif", "scan_7.tif", false},
      {"scan_", 12345, true, 4, ".tif", "unchanged", true},
      {"scan_", 1234, true, 4, ".tif", "scan_1234.tif", false},
      {"scan_", 7, true, 0, ".tif", "scan_.tif", false},
      {"   ", 42, false, 0, "  ", "42", false},
      {"  a  ", 3, true, 2, "b  ", "  a03b", false},
  };
  for (const auto& c : cases) {
    std::string name = "unchanged";
    bool overflow = !c.overflow;
    IO_FILENAME(c.prefix, c.number, c.fixed, c.digits, c.postfix, overflow, name, status);
    EXPECT_EQ(name, c.name) << c.prefix << c.number;
    EXPECT_EQ(overflow, c.overflow) << c.prefix << c.number;
  }
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  std::string name = "kept";
  bool overflow = false;
  // A negative width is a wrong argument, reported through the status and not as an overflow.
  IO_FILENAME("a", 1, true, -1, "b", overflow, name, status);
  EXPECT_EQ(status, talvo::IO_BASE + 33);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(std::string(talvo::trim_blanks(talvo::io_error_position())), "Subroutine IO_FILENAME V0.2");
}

TEST_F(SeriesRun, NextNames) {
  // The last run of digits in the file name is the one changed; digits in folder names are not
  // touched. Leading zeros keep the width, so 010 goes to 009, while 10 goes to 9 and 99 to 100. A
  // nine-digit field keeps its zeros but a thirteen-digit one loses them. Code 4 covers results
  // below 0 or above 2147483647, and with a code other than 0 in this table the name stays
  // unchanged.
  const struct {
    bool windows;
    const char* name;
    int increment;
    int code;
    const char* next;
  } cases[] = {
      {true, "C:\\data\\scan_0099.tif", 1, 0, "C:\\data\\scan_0100.tif"},
      {false, "/data/scan_0099.tif", 1, 0, "/data/scan_0100.tif"},
      {false, "scan_99.tif", 1, 0, "scan_100.tif"},
      {false, "img_999", 1, 0, "img_1000"},
      {false, "scan_7.tif", -1, 0, "scan_6.tif"},
      {false, "scan_10.tif", -1, 0, "scan_9.tif"},
      {false, "scan_010.tif", -1, 0, "scan_009.tif"},
      {false, "run3_part12.img", 1, 0, "run3_part13.img"},
      {false, "scan_001_a.tif", 1, 0, "scan_002_a.tif"},
      {false, "data12", 1, 0, "data13"},
      {false, "x0000001000000.tif", 1, 0, "x1000001.tif"},
      {false, "x000999999.tif", 1, 0, "x001000000.tif"},
      {false, "a00.tif", 5, 0, "a05.tif"},
      {false, "/data/run.2/img_01", 1, 0, "/data/run.2/img_02"},
      {false, "001.tif", 1, 3, "unchanged"},
      {false, "a.tif", 1, 2, "unchanged"},
      {false, "ab.tif", 1, 3, "unchanged"},
      {false, "a99999999999.tif", 1, 4, "unchanged"},
      {false, "scan_0.tif", -1, 4, "unchanged"},
      {false, "scan_2147483647.tif", 1, 4, "unchanged"},
  };
  for (const auto& c : cases) {
    // Set for each row because the separator that ends the folder part depends on the system.
    talvo::set_system_code_for_tests(c.windows ? talvo::OS_CODE_WINDOWS : talvo::OS_CODE_LINUX);
    int code = -9;
    std::string next = "unchanged";
    // With 0 as third argument the file system is not consulted: these names get code 0 although
    // the test makes no such files.
    IO_NEWFILENAME(c.name, c.increment, 0, code, next, status);
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(next, c.next) << c.name;
  }
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(SeriesRun, ExistenceCheck) {
  const fs::path folder = fs::absolute("series_files");
  // Clears what an interrupted earlier run may have left, since a stray s_003.tif would change the
  // codes below.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Only s_002.tif exists. From s_001.tif a step of 1 leads to a file that is there and a step of
  // 2 to one that is not.
  std::ofstream((folder / "s_002.tif").string()) << "x";
  const std::string first = (folder / "s_001.tif").string();
  int code = -9;
  std::string next;
  // Checks 1 and 2 both want the new file to exist and give code 7 if it does not.
  for (int check : {1, 2}) {
    IO_NEWFILENAME(first, 1, check, code, next, status);
    EXPECT_EQ(code, 0);
    IO_NEWFILENAME(first, 2, check, code, next, status);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(next, (folder / "s_003.tif").string());  // the name is still made
  }
  // Check 4 is the reverse: the existing s_002.tif gives 7 and the missing s_003.tif gives 0.
  IO_NEWFILENAME(first, 1, 4, code, next, status);
  EXPECT_EQ(code, 7);
  IO_NEWFILENAME(first, 2, 4, code, next, status);
  EXPECT_EQ(code, 0);
  // Check 3 accepts a missing file.
  IO_NEWFILENAME(first, 2, 3, code, next, status);
  EXPECT_EQ(code, 0);
  fs::remove_all(folder);
}

// One pair of names with the results expected from IO_FILESEQUENCE. The fields prefix, number,
// postfix and extension together make up a member's name; num_chars is the digit width and has a
// meaning only when variable is false.
struct SequenceCase {
  const char* first;
  const char* last;
  int code;
  const char* prefix;
  int start;
  int end;
  int step;
  bool variable;
  int num_chars;
  const char* postfix;
  const char* extension;
};

TEST_F(SeriesRun, SeriesFromFirstAndLastNames) {
  // The number must be taken whole, even where the names share digits: run1_0100 and run1_0150
  // agree up to "run1_01", yet the prefix is "run1_" and the range 100 to 150. In the same way the
  // shared final 0 of 10.img and 20.img belongs to the number. Numbers of different length make
  // the width variable, and a falling pair such as ab10 and ab9 gives step -1. Two equal names
  // without a number count as a series of one, from 1 to 1 with width 0.
  const SequenceCase cases[] = {
      {"talvo_001.tvo", "talvo_999.tvo", 0, "talvo_", 1, 999, 1, false, 3, "", ".tvo"},
      {"img_9.tif", "img_10.tif", 0, "img_", 9, 10, 1, true, -5, "", ".tif"},
      {"a_1.tif", "a_11.tif", 0, "a_", 1, 11, 1, true, -5, "", ".tif"},
      {"a1", "a10", 0, "a", 1, 10, 1, true, -5, "", ""},
      {"ab10", "ab9", 0, "ab", 10, 9, -1, true, -5, "", ""},
      {"s_05_x.cbf", "s_20_x.cbf", 0, "s_", 5, 20, 1, false, 2, "_x", ".cbf"},
      {"only.tif", "only.tif", 0, "only", 1, 1, 1, false, 0, "", ".tif"},
      {"only", "only", 0, "only", 1, 1, 1, false, 0, "", ""},
      {".tif", ".tif", 0, "", 1, 1, 1, false, 0, "", ".tif"},
      {"name.", "name.", 0, "name", 1, 1, 1, false, 0, "", ""},
      {"10.img", "20.img", 0, "", 10, 20, 1, false, 2, "", ".img"},
      {"run1_0100.h5", "run1_0150.h5", 0, "run1_", 100, 150, 1, false, 4, "", ".h5"},
      {"x_19.dat", "x_21.dat", 0, "x_", 19, 21, 1, false, 2, "", ".dat"},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.last);
    // The start value -5 is also what the variable-width rows expect, which shows that num_chars
    // is left untouched for them.
    int code = -9, start = -9, end = -9, step = -9, num_chars = -5;
    bool variable = !c.variable;
    std::string prefix = "?", postfix = "?", extension = "?";
    IO_FILESEQUENCE(c.first, c.last, code, start, end, step, prefix, variable, num_chars, postfix, extension,
                    status);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(prefix, c.prefix);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(variable, c.variable);
    EXPECT_EQ(num_chars, c.num_chars);
    EXPECT_EQ(postfix, c.postfix);
    EXPECT_EQ(extension, c.extension);
  }
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(SeriesRun, SeriesThatCannotBeDeduced) {
  const char* const pairs[][2] = {
      {"a_1x.tif", "a_2y.tif"},  // the varying part is not a number
      {"", "a_1.tif"},
      {"a_1.tif", "   "},
      {"scan.tif", "scan2.tif"},  // the first name has no number
      {"scan2.tif", "scan.tif"},
  };
  for (const auto& pair : pairs) {
    // Starts at 0, the code for success, so the -1 must come from the call.
    int code = 0, start = 0, end = 0, step = 0, num_chars = 0;
    bool variable = false;
    std::string prefix, postfix, extension;
    IO_FILESEQUENCE(pair[0], pair[1], code, start, end, step, prefix, variable, num_chars, postfix, extension,
                    status);
    EXPECT_EQ(code, -1) << pair[0] << " " << pair[1];
  }
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

// The names the callers generate from a deduced series are the series'
// members, from the first name to the last.
TEST_F(SeriesRun, DeducedSeriesGeneratesItsNames) {
  const char* const pairs[][2] = {{"talvo_001.tvo", "talvo_012.tvo"}, {"s_05_x.cbf", "s_20_x.cbf"},
                                  {"ab10", "ab7"}, {"img_9.tif", "img_12.tif"}};
  for (const auto& pair : pairs) {
    // The width starts at 0 and keeps that value for a variable series, where IO_FILENAME does not
    // use it.
    int code = 0, start = 0, end = 0, step = 0, num_chars = 0;
    bool variable = false;
    std::string prefix, postfix, extension;
    IO_FILESEQUENCE(pair[0], pair[1], code, start, end, step, prefix, variable, num_chars, postfix, extension,
                    status);
    ASSERT_EQ(code, 0);
    std::string name, first, last;
    bool overflow = false;
    // IO_FILENAME asks for a fixed width, the opposite of variable, and takes one closing text, so
    // postfix and extension are joined. For s_05_x.cbf the parts are "s_", 5 in 2 digits and
    // "_x.cbf".
    IO_FILENAME(prefix, start, !variable, num_chars, postfix + extension, overflow, first, status);
    IO_FILENAME(prefix, end, !variable, num_chars, postfix + extension, overflow, last, status);
    // Getting the given names back shows that no character was lost or counted twice when they
    // were split.
    EXPECT_EQ(first, pair[0]);
    EXPECT_EQ(last, pair[1]);
  }
}

}  // namespace
}  // namespace file_series_test
