// 3CAM, MCA and spread-sheet text files of the current data.
#include <gtest/gtest.h>

#include "dialogue/status.h"
#include "fileio/text/text_scan_output.h"
#include "support/chosen_file.h"
#include "scan_fixture.h"

namespace talvo::test::text_scan_output_test {
namespace {

class TextScanOutput : public ScanRun {};

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, while 0.4 gives 0. Eleven points
// from 10 in steps of 1 make the header's first coordinate, last coordinate and step 10, 20 and 1.
TEST_F(TextScanOutput, ThreeCamScanWithRoundedIntensities) {
  IMAGE_RECORD data = scan_record({{2.5f, -2.5f, 0.4f, 7, 8, 9, 10, 11, 12, 13, 1.0e6f}}, 10.0f, 1.0f);
  input(path("a.3cam") + "\nYES\n1\n");
  FIO_OUT_3CAM(data, status);
  EXPECT_EQ(status, STATUS_GOOD);
  std::string expected = "Scan A\n\n  10.000000      20.000000      1.0000000    \n";
  // Each count is right-justified in 12 characters: 3 gets eleven spaces before it, 1000000 gets
  // five.
  for (const char* v : {"3", "-3", "0", "7", "8", "9", "10", "11", "12", "13", "1000000"})
    expected += std::string(12 - std::string(v).size(), ' ') + v + "\n";
  EXPECT_EQ(text_of("a.3cam"), expected);
}

TEST_F(TextScanOutput, ThreeCamAlwaysAsksTheDirectionAndReportsOnItsOwnBase) {
  IMAGE_RECORD data = scan_record({{1, 2, 3}}, 1.0f, 1.0f);
  // A region one row high, yet a column is written when asked for.
  input(path("b.3cam") + "\nNO\n2\n");
  // Column 2 of a single row is one point, so the first and last coordinates are both 0.5 and the
  // step is 0.
  FIO_OUT_3CAM(data, status);
  EXPECT_EQ(text_of("b.3cam"), "Scan A\n\n 0.50000000     0.50000000      0.0000000    \n           2\n");
  data.dim.x = 0;
  FIO_OUT_3CAM(data, status);
  EXPECT_EQ(status, 110001);
}

// The answer 2.0 divides each value, while the reported minimum and maximum are those before the
// division. The second row goes on in the first row's line: 3 gives 1.500 and 4 follows as 2.000.
TEST_F(TextScanOutput, McaEightValuesALineAcrossRows) {
  IMAGE_RECORD small = scan_record({{1, 2, 3}, {4, 5, 6}}, 1.0f, 1.0f);
  input(path("a.mca") + "\n2.0\n");
  {
    ConsoleCapture console;
    FIO_OUT_MCA(small, status);
    const std::string text = console.text();
    EXPECT_NE(text.find("INFO: Minimum data value =   1.0000\n"), std::string::npos);
    EXPECT_NE(text.find("INFO: Maximum data value =   6.0000\n"), std::string::npos);
  }
  EXPECT_EQ(text_of("a.mca"), "     0.500     1.000     1.500     2.000     2.500     3.000\n");

  IMAGE_RECORD wide = scan_record({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, 1.0f, 1.0f);
  // A zero divisor is asked again; an escape then keeps the constant 2.0.
  input(path("b.mca") + "\n0\n\\\\\n");
  FIO_OUT_MCA(wide, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(text_of("b.mca"),
            "     0.500     1.000     1.500     2.000     2.500     3.000     3.500     4.000\n"
            "     4.500     5.000\n");
}

TEST_F(TextScanOutput, SpreadSheetLayout) {
  IMAGE_RECORD data = scan_record({{1.5f, -2.0f, 9.0f}, {3.0f, 1.0e-3f, 9.0f}, {9, 9, 9}}, 1.0f, 1.0f);
  // Columns 1 to 2 of rows 1 to 2: the nines lie outside the region and must not reach the file.
  data.roi = {1, 1, 2, 2};
  std::string out;
  int32_t rc = -1;
  input("YES\n" + path("a.spr") + "\n");
  FIO_OUT_SPREAD(false, "", false, data, out, rc, status);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text_of("a.spr"),
            "       2       2 Start pixel = (       1       1)\n"
            " 1.50000E+00 -2.00000E+00\n"
            " 3.00000E+00  1.00000E-03\n");
  // One column wide: one value per row line.
  data.roi = {2, 2, 2, 3};
  out = path("b.spr");
  FIO_OUT_SPREAD(true, "", true, data, out, rc, status);
  EXPECT_EQ(text_of("b.spr"), "       1       2 Start pixel = (       2       2)\n 1.00000E-03\n 9.00000E+00\n");
  // The name chosen in the file selection, which is offered the input's
  // name; a cancelled selection writes nothing.
  ConsoleCapture console;
  for (const std::string& chosen : {path("c.spr"), std::string()}) {
    SCOPED_TRACE(chosen);
    ChosenFile selection(chosen);
    input("YES\n");
    out.clear();
    FIO_OUT_SPREAD(true, "/data/run_1.tif", false, data, out, rc, status);
    EXPECT_EQ(status, STATUS_GOOD);
    // The offered name is the input's without its folder and with its extension replaced.
    EXPECT_EQ(selection.offered, "run_1.spr");
    EXPECT_EQ(selection.kind, GS_FILE_OUTPUT);
    EXPECT_EQ(rc, chosen.empty() ? 1 : 0);
  }
  // The same region under another name gives the same text, and the cancelled selection after it
  // left the file alone.
  EXPECT_EQ(text_of("c.spr"), text_of("b.spr"));
}

TEST_F(TextScanOutput, DecliningTheSpreadSheetWritesNothingAndIsOfferedNext) {
  IMAGE_RECORD data = make_record(100, 100, false);
  std::string out;
  int32_t rc = -1;
  input("NO\n\\\\\n");
  ConsoleCapture console;
  FIO_OUT_SPREAD(false, "", false, data, out, rc, status);
  EXPECT_EQ(rc, 0);
  FIO_OUT_SPREAD(false, "", false, data, out, rc, status);
  const std::string text = console.text();
  // The size is a header line of 50 bytes and 13 bytes a value, 12 characters and a separator or
  // line end: 50 + 100 * 100 * 13 = 130050.
  EXPECT_NE(text.find("INFO: The ASCII file created will be of size       130050 bytes\n"
                      "      (Much more size efficient output options are available.)\n"),
            std::string::npos);
  EXPECT_NE(text.find("OUTPUT FILE [NO]"), std::string::npos);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(std::filesystem::exists("spread.spr"));
}

TEST_F(TextScanOutput, LostLinesAreReported) {
  IMAGE_RECORD data = scan_record({{1, 2, 3}}, 1.0f, 1.0f);
  // Linux lets /dev/full be opened but fails writes to it as a full disk would, so the loss shows
  // up only once the text is written out.
  std::string out = "/dev/full";
  int32_t rc = 0;
  FIO_OUT_SPREAD(true, "", true, data, out, rc, status);
  EXPECT_EQ(status, 181010);
  // A fresh status is needed because the shared one still holds the error of the call before.
  int32_t s = STATUS_GOOD;
  input("/dev/full\n1\n");
  FIO_OUT_MCA(data, s);
  EXPECT_EQ(s, 181010);
}

}  // namespace
}  // namespace talvo::test::text_scan_output_test
