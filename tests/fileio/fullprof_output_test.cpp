// FULLPROF data files: the point count and one line per point, with the
// standard deviation when the data carry variances.
#include <gtest/gtest.h>

#include "dialogue/status.h"
#include "fileio/text/fullprof_output.h"
#include "scan_fixture.h"

namespace talvo::test::fullprof_output_test {
namespace {

class FullprofOutput : public ScanRun {};

TEST_F(FullprofOutput, RowWithVariancesHasFourFields) {
  // One row of three points starting at 5 with steps of 0.25, the last argument asking for
  // variances.
  IMAGE_RECORD data = scan_record({{123.45678f, -1.0f, 0.0f}}, 5.0f, 0.25f, true);
  std::string name = path("a.dat");
  int32_t rc = -1;
  FIO_OUT_FULLPROF(true, "", true, data, name, rc, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  // The last field is the square root of the variance: 2, 2.8284271 and 3.4641016 stand for
  // variances of 4, 8 and 12. The third field is zero on each line.
  EXPECT_EQ(text_of("a.dat"),
            "          3\n"
            " 5.0000000E+00  1.2345678E+02  0.0000000E+00  2.0000000E+00\n"
            " 5.2500000E+00 -1.0000000E+00  0.0000000E+00  2.8284271E+00\n"
            " 5.5000000E+00  0.0000000E+00  0.0000000E+00  3.4641016E+00\n");
}

TEST_F(FullprofOutput, KeyboardColumnWithoutVariances) {
  IMAGE_RECORD data = scan_record({{1, 2, 3}, {4, 5, 6}}, 1.0f, 1.0f);
  std::string out;
  int32_t rc = -1;
  // NO with 3 selects column 3, whose values are 3 and 6. The positions written are then the row
  // centres, 0.5 and 1.5.
  input("\n" + path("b.dat") + "\nNO\n3\n");
  {
    ConsoleCapture console;
    FIO_OUT_FULLPROF(false, "/data/run_1.tif", false, data, out, rc, status);
    // The made name keeps the input's directory.
    EXPECT_NE(console.text().find("FILE NAME [/data/run_1.dat]"), std::string::npos);
  }
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(text_of("b.dat"), "          2\n 5.0000000E-01  3.0000000E+00\n 1.5000000E+00  6.0000000E+00\n");
}

TEST_F(FullprofOutput, ALostLineEndsTheOutputAsFailed) {
  IMAGE_RECORD data = scan_record({{1, 2, 3}}, 1.0f, 1.0f, true);
  // On Linux this device can be opened but refuses written data as if the disk were full, so the
  // failure comes from the writing and not from the opening.
  std::string name = "/dev/full";
  int32_t rc = 0;
  FIO_OUT_FULLPROF(true, "", true, data, name, rc, status);
  // Unlike a refused input file, a failed write sets the status as well as the return code.
  EXPECT_EQ(status, 111010);
  EXPECT_EQ(rc, 2);
}

}  // namespace
}  // namespace talvo::test::fullprof_output_test
