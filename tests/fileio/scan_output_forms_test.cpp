// The curve file of one row, and the graphical forms of the one-dimensional
// output while the graphics system does not offer its forms.
#include <gtest/gtest.h>

#include "dialogue/status.h"
#include "fileio/text/scan_output_forms.h"
#include "scan_fixture.h"

namespace talvo::test::scan_output_forms_test {
namespace {

// Adds nothing to ScanRun but a suite name of its own.
class CurveFile : public ScanRun {};

TEST_F(CurveFile, RowWithoutVariancesHasTwoFieldsPerLine) {
  const float x[] = {1.0f, 2.0f, 3.0f};
  const float v[] = {10.0f, 20.0f, 30.0f};
  int32_t rc = -1;
  // The title is given with two trailing blanks, which the file does not keep.
  FIO_OUT_CVO(3, 1, 3, x, v, nullptr, "Title  ", "X label", "Values", false, path("a.cvo"), rc, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text_of("a.cvo"),
            "Title\nX label\nValues\n          3\n"
            " 1.0000000E+00  1.0000000E+01\n"
            " 2.0000000E+00  2.0000000E+01\n"
            " 3.0000000E+00  3.0000000E+01\n");
}

TEST_F(CurveFile, VariancesAddZeroAndTheStandardDeviation) {
  const float x[] = {0.5f, 1.5f, 2.5f};
  const float v[] = {-1.25f, 100.0f, 0.0f};
  const float var[] = {1.0f, 4.0f, 0.0f};
  int32_t rc = -1;
  // Elements 2 to 2 of three: a file of five lines.
  FIO_OUT_CVO(3, 2, 2, x, v, var, "", "", "", true, path("b.cvo"), rc, status);
  EXPECT_EQ(status, STATUS_GOOD);
  // Point 2 has x 1.5, value 100 and variance 4, so its line ends in 0 and the standard deviation
  // of 2. The word Errors after the count marks the lines of four fields.
  EXPECT_EQ(text_of("b.cvo"), "\n\n\n          1 Errors\n 1.5000000E+00  1.0000000E+02  0.0000000E+00  2.0000000E+00\n");
}

TEST_F(CurveFile, ElementsOutsideTheArraysAreRefused) {
  const float x[] = {1.0f, 2.0f};
  const float v[] = {1.0f, 2.0f};
  struct Case {
    int32_t max, first, last, expected;
  };
  // An array size of 0 has its own code; a first element below 1, a last one beyond the size and a
  // reversed range share the other.
  for (const Case& c : {Case{0, 1, 1, 180001}, Case{2, 0, 1, 180005}, Case{2, 1, 3, 180005}, Case{2, 2, 1, 180005}}) {
    int32_t s = STATUS_GOOD;
    int32_t rc = 0;
    FIO_OUT_CVO(c.max, c.first, c.last, x, v, nullptr, "t", "x", "z", false, path("c.cvo"), rc, s);
    EXPECT_EQ(s, c.expected) << c.max << " " << c.first << " " << c.last;
  }
  // The elements are judged before the file is opened, so a refused call leaves no empty file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(path("c.cvo")));
}

TEST_F(CurveFile, AFileThatCannotBeOpenedGivesTheOpensCode) {
  const float x[] = {1.0f};
  int32_t rc = 0;
  FIO_OUT_CVO(1, 1, 1, x, x, nullptr, "t", "x", "z", false, path("missing/dir/d.cvo"), rc, status);
  // The failed open shows in rc alone, so a caller has to look at both rc and status.
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(CurveFile, ALostLineIsReportedAsAFailedWrite) {
  const float x[] = {1.0f, 2.0f};
  int32_t rc = 0;
  // This Linux device opens normally but fails writes for lack of space, so the loss comes after a
  // successful open.
  FIO_OUT_CVO(2, 1, 2, x, x, nullptr, "t", "x", "z", false, "/dev/full", rc, status);
  EXPECT_EQ(status, 111010);
}

// The forms, with no window open, take their choices as typed lines.
TEST_F(CurveFile, FormsReturnTheAcceptedValuesAndCancelChangesNothing) {
  ConsoleCapture console;
  std::string name = "out.gsas";
  bool rows = false;
  int32_t row = 3;
  int32_t column = 4;
  // The row is held within the region's rows.
  input("ROW NUMBER\n11\nO.K.\nO.K.\n7\nOUTPUT ROWS\nO.K.\n");
  FIO_INP_1DOUT(REGION_RECORD{1, 1, 10, 10}, name, rows, row, column, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(name, "out.gsas");
  EXPECT_TRUE(rows);
  // The 11 lies outside rows 1 to 10 and is not taken, and the O.K. lines after it do not end the
  // form; the 7 does count.
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 4);
  input("COLUMN NUMBER\n2\nCANCEL\n");
  FIO_INP_1DOUT(REGION_RECORD{1, 1, 10, 10}, name, rows, row, column, status);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  // The 2 was typed before CANCEL, yet the caller's column keeps its old value.
  EXPECT_EQ(column, 4);

  std::string directory = "/tmp/";
  std::string base = "file_";
  std::string extension = ".cvo";
  // The second set of answers simply stops: input that runs out counts as a cancel.
  for (const char* answers : {"BASE NAME\nscan_\nCANCEL\n", "BASE NAME\nscan_\n"}) {
    SCOPED_TRACE(answers);
    int32_t s = STATUS_GOOD;
    input(answers);
    FIO_INP_MCURVO(directory, base, extension, s);
    EXPECT_EQ(s, STATUS_USER_ESCAPE);
    EXPECT_EQ(base, "file_");
  }
  int32_t s = STATUS_GOOD;
  // The choice typed in small letters is recognised as well.
  input("BASE NAME\nscan_\nextension\n.dat\nO.K.\n");
  FIO_INP_MCURVO(directory, base, extension, s);
  EXPECT_EQ(s, STATUS_GOOD);
  EXPECT_EQ(directory, "/tmp/");
  EXPECT_EQ(base, "scan_");
  EXPECT_EQ(extension, ".dat");
  EXPECT_EQ(console.text().find("not available"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test::scan_output_forms_test
