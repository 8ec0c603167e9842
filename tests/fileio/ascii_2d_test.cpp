/*
 * Runs the 2-D ASCII text output and input with scripted answers and compares files, records,
 * return codes, status and console text with exact expectations. The fixture's helpers queue the
 * answers, capture the console and take the keyboard path; the graphical tests call the same
 * routines with the first argument true. Files written here are either compared character by
 * character or read back into a second record. The return code is passed by reference, while the
 * status is the fixture's own member and carries over from one call to the next within a test.
 */
#include "fileio/text/ascii_2d.h"

#include <string>
#include <vector>

#include "dialogue/status.h"
#include "support/chosen_file.h"
#include "fileio_fixture.h"
#include "gui_script.h"

namespace talvo::test::ascii_2d_test {
namespace {

class Ascii2d : public FileioRun {
 protected:
  std::string write(const IMAGE_RECORD& r, const std::string& answers, int32_t& rc) {
    input(answers);
    ConsoleCapture out;
    FIO_OUT_2DASCII(false, "", r, EXPERIMENT_RECORD{}, rc, status);
    return out.text();
  }
  // The name handed over is empty, so the file must come from the first answer; whatever the
  // routine leaves in that local name is dropped.
  std::string read(IMAGE_RECORD& r, const std::string& answers, int32_t& rc) {
    input(answers);
    std::string name;
    ConsoleCapture out;
    FIO_IN_2DASCII(false, name, rc, r, status);
    return out.text();
  }
  // Returns a reference to one static string that every call overwrites, so use or copy the result
  // before calling again. Numbers are right-aligned in ten columns: 3 becomes nine blanks and "3".
  // A value of eleven characters would make the blank count wrap round, which no non-negative int
  // can do.
  static const std::string& header(int nx, int ny) {
    static std::string text;
    auto field = [](int v) { std::string s = std::to_string(v); return std::string(10 - s.size(), ' ') + s; };
    text = "(VOQ)^2 2-D text output of image region:\n"
           "Number of pixels in X direction = " + field(nx) + "\n"
           "Number of pixels in Y direction = " + field(ny) + "\n"
           "X starting pixel of ROI = " + field(1) + "\n"
           "Y starting pixel of ROI = " + field(1) + "\n"
           "ROI pixel values follow (X-direction changing fastest, bottom left first):\n";
    return text;
  }
};

TEST_F(Ascii2d, RealsFourToALine) {
  IMAGE_RECORD r = make_record(3, 2, false);
  // Values run on across image rows: the first text line takes the three pixels of row 1 and the
  // first of row 2. Seven digits are kept, so 123.45678 is rounded to 0.1234568E+03.
  r.data = {123.45678f, -1.0f, 0.0f, 1.0e-5f, 2.5e12f, 7.0f};
  int32_t rc = -9;
  const std::string file = path("r.asc");
  std::string text = write(r, file + "\nNO\n", rc);
  ASSERT_EQ(rc, 0) << text;
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(text.rfind("INFO: Data region is      3 *      2 pixels\n", 0), 0u);
  EXPECT_EQ(text_of(file), header(3, 2) +
                               "  0.1234568E+03 -0.1000000E+01  0.0000000E+00  0.1000000E-04\n"
                               "  0.2500000E+13  0.7000000E+01\n");
}

TEST_F(Ascii2d, IntegersTenToALine) {
  IMAGE_RECORD r = make_record(12, 1, false);
  // Halves round away from zero, 2.5 to 3 and -2.5 to -3, while 0.4 gives 0. 1.0e9 needs ten
  // digits and the field has eight columns, so it appears as eight asterisks.
  r.data = {2.5f, -2.5f, 0.4f, 1.0e9f, 5, 6, 7, 8, 9, 10, 11, -12};
  int32_t rc = -9;
  const std::string file = path("i.asc");
  write(r, file + "\nYES\n", rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(text_of(file), header(12, 1) +
                               "       3      -3       0********       5       6       7       8       9      10\n"
                               "      11     -12\n");
}

// A file written here reads back with 6 lines to ignore.
TEST_F(Ascii2d, WrittenAndReadBack) {
  IMAGE_RECORD r = make_record(5, 3, false);
  int32_t rc = -9;
  const std::string file = path("back.asc");
  write(r, file + "\nNO\n", rc);
  ASSERT_EQ(rc, 0);
  // The target is larger than the 5 x 3 image, so the two arrays can place the same pixel
  // differently and each record's own index() is used below.
  IMAGE_RECORD back = make_record(6, 4, true);
  std::string text = read(back, file + "\n5\n3\n6\n", rc);
  ASSERT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("Sample of start of the input file:\n(VOQ)^2 2-D text output of image region:\n"), std::string::npos);
  EXPECT_EQ(back.size.x, 5);
  EXPECT_EQ(back.size.y, 3);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 5; ++x) {
      EXPECT_EQ(back.data[back.index(x, y)], r.data[r.index(x, y)]);
      EXPECT_EQ(back.variances[back.index(x, y)], r.data[r.index(x, y)]);
    }
  EXPECT_EQ(back.title, file);
  EXPECT_EQ(back.x_axis_label, "Columns");
  EXPECT_EQ(back.image_type, 1);
  EXPECT_EQ(back.roi.x_end, 5);
  // Axis values are pixel centres, so the fifth column lies at 4.5.
  EXPECT_FLOAT_EQ(back.XAXIS[4], 4.5f);
}

// Numbers spread unevenly, with commas, tabs, blank lines, CR LF line ends
// and a word among them, read as one stream.
TEST_F(Ascii2d, FreeLayoutReadsAsOneStream) {
  const std::string file = path("free.asc");
  write_text(file, "header line\r\n1,2\t3\r\n\r\n4 oops 5\n6\n");
  IMAGE_RECORD r = make_record(3, 2, false);
  int32_t rc = -9;
  std::string text = read(r, file + "\n3\n2\n1\n", rc);
  ASSERT_EQ(rc, 0) << text;
  EXPECT_EQ(r.data, (image_array<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_NE(text.find("WARNING: Failed to convert:         oops\n"
                      "         on line     4 of input file\n"),
            std::string::npos)
      << text;
}

// Four numbers cannot fill 3 x 2 pixels. The shortage is told by the return code alone, with a
// good status, and an empty file is treated alike.
TEST_F(Ascii2d, TooFewNumbersLeaveTheRecord) {
  const std::string file = path("short.asc");
  write_text(file, "1 2 3\n4\n");
  IMAGE_RECORD r = make_record(3, 2, false);
  const IMAGE_RECORD before = r;
  int32_t rc = -9;
  read(r, file + "\n3\n2\n0\n", rc);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(r.data, before.data);
  EXPECT_EQ(r.title, before.title);

  write_text(file, "");
  read(r, file + "\n3\n2\n0\n", rc);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(r.data, before.data);
}

// More elements than the array: values beyond its columns are read and
// dropped, rows beyond its rows are not read; progress every 2000 values.
TEST_F(Ascii2d, LargerThanTheArrayAndProgress) {
  std::string numbers;
  // Seven numbers to a line never line up with rows of 100, so rows must be counted in values and
  // not in text lines.
  for (int i = 0; i < 100 * 100; ++i) numbers += std::to_string(i) + (i % 7 == 6 ? "\n" : " ");
  const std::string file = path("big.asc");
  write_text(file, numbers);
  IMAGE_RECORD r = make_record(100, 100, false);
  int32_t rc = -9;
  std::string text = read(r, file + "\n100\n100\n0\n", rc);
  ASSERT_EQ(rc, 0);
  EXPECT_NE(text.find("INFO: Number of values input =       2000 ( 20%)\n"), std::string::npos);
  EXPECT_NE(text.find("INFO: Number of values input =      10000 (100%)\n"), std::string::npos);

  // Described as 6 x 3, the file's first row is 0 to 5, of which 4 and 5 are dropped; the second
  // row therefore starts at 6, not at 4.
  IMAGE_RECORD small = make_record(4, 2, false);
  text = read(small, file + "\n6\n3\n0\n", rc);
  ASSERT_EQ(rc, 0);
  EXPECT_NE(text.find("WARNING: Internal dimensions are too small to input all of the data"), std::string::npos);
  EXPECT_EQ(small.data, (image_array<float>{0, 1, 2, 3, 6, 7, 8, 9}));
  EXPECT_EQ(small.size.x, 4);
  EXPECT_EQ(small.size.y, 2);
}

TEST_F(Ascii2d, GraphicalOutputGoesToTheChosenFile) {
  IMAGE_RECORD r = make_record(2, 1, false);
  r.data[0] = 1.5f;
  r.data[1] = -2.0f;
  int32_t rc = -9;
  {
    // "NO" to the offered name, then "NO" to integers: reals.
    ChosenFile chosen(path("g.asc"), false);
    ConsoleCapture quiet;
    FIO_OUT_2DASCII(true, "/data/image_9.tif", r, EXPERIMENT_RECORD{}, rc, status);
    EXPECT_EQ(chosen.prompts, (std::vector<std::string>{"SELECT OUTPUT FILE FOR", "2-D ASCII TEXT FORMAT"}));
    EXPECT_EQ(chosen.question, std::vector<std::string>{"OUTPUT INTEGERS (OTHERWISE REALS)"});
    // The offered name drops the input's folder and swaps its extension.
    EXPECT_EQ(chosen.offered, "image_9.asc");
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  EXPECT_NE(text_of(path("g.asc")).find("  0.1500000E+01 -0.2000000E+01"), std::string::npos) << text_of(path("g.asc"));
  // A cancelled selection writes nothing.
  ChosenFile cancelled("", false);
  ConsoleCapture quiet;
  FIO_OUT_2DASCII(true, "/data/image_9.tif", r, EXPERIMENT_RECORD{}, rc, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 1);
}

// The graphical input opens the given file at once and asks in the
// graphics window; an escape at a question, or a file that cannot be
// opened, leaves the record as it was.
TEST_F(Ascii2d, GraphicalQuestions) {
  const std::string file = path("g.asc");
  write_text(file, "title\n1 2 3\n4 5 6 7\n");
  IMAGE_RECORD r = make_record(2, 3, false);
  const IMAGE_RECORD before = r;
  std::string text;
  // The record and the text are captured by reference, so each block below starts from the record
  // the previous one left. The name is taken by value because the routine needs a string it may
  // change.
  auto read_graphical = [&](std::string name, const std::string& answers) {
    input(answers);
    ConsoleCapture out;
    int32_t rc = -9;
    FIO_IN_2DASCII(true, name, rc, r, status);
    text = out.text();
    return rc;
  };
  {
    GuiScript boxes;
    // The backslash escapes at the third question, after the sizes 3 and 2 were accepted, so the
    // size warning has already been shown.
    EXPECT_EQ(read_graphical(file, "3\n2\n\\\n"), 1);
    EXPECT_EQ(status, STATUS_USER_ESCAPE);
    EXPECT_EQ(r.data, before.data);
    // Three values a row but two columns in the array: the box, and the
    // third value of each row dropped.
    EXPECT_EQ(boxes.warnings,
              (std::vector<std::vector<std::string>>{{"Internal dimensions are too small to input all of the data"}}));
  }
  status = STATUS_GOOD;
  {
    GuiScript boxes;
    // The two empty answers take the sizes given before the escape: with three values a row the
    // second row starts at 4. One line, the title, is skipped, and the 7 is left over.
    EXPECT_EQ(read_graphical(file, "\n\n1\n"), 0);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_NE(text.find("NUMBER OF LINES TO IGNORE (See text window)"), std::string::npos) << text;
    EXPECT_EQ(r.data, (image_array<float>{1, 2, 4, 5, before.data[4], before.data[5]}));
    EXPECT_EQ(r.size.x, 2);
    EXPECT_EQ(r.size.y, 2);
    EXPECT_EQ(r.title, file);
  }
  {
    GuiScript boxes;
    const IMAGE_RECORD read = r;
    // No answers are queued, since the open fails before any question is asked.
    EXPECT_EQ(read_graphical(path("missing.asc"), ""), -1);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(boxes.warnings, (std::vector<std::vector<std::string>>{{"Problem occurred opening file"}}));
    EXPECT_EQ(r.data, read.data);
  }
}

}  // namespace
}  // namespace talvo::test::ascii_2d_test
