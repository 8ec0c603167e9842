// GSAS raw data files: 82-byte records, the bank line, ten rounded
// intensities a line, and the choice of the row or column written.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "dialogue/status.h"
#include "fileio/text/gsas_output.h"
#include "scan_fixture.h"

namespace talvo::test::gsas_output_test {
namespace {

class GsasOutput : public ScanRun {
 protected:
  // One record: the text blank-filled to 80 characters, then CR LF.
  static std::string record(const std::string& text) { return text + std::string(80 - text.size(), ' ') + "\r\n"; }
};

// Each intensity field is a count of 2 characters, left blank, and the
// rounded intensity in 6 characters, with a point where it fits.
TEST_F(GsasOutput, RecordsOfEightyCharactersWithCrLf) {
  IMAGE_RECORD data = scan_record({{0.4f, 0.5f, 1.5f, -2.5f, 1234.0f, 99999.0f, 123456.0f, 999999.4f, -9999.0f,
                                    -99999.0f, 8.49f, -0.4f}},
                                  10.0f, 0.5f);
  std::string name = path("a.gsas");
  int32_t rc = -1;
  FIO_OUT_GSAS(true, "", true, data, name, rc, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text_of("a.gsas"),
            record("Scan A") +
                record("BANK    1   12    2 CONST 1000.00000  50.00000   0.00000   0.00000 STD") +
                record("      0.      1.      2.     -3.   1234.  99999.  123456  999999  -9999.  -99999") +
                record("      8.      0."));
}

// An intensity beyond the 6 characters would be read as another number:
// nothing is written, the warning names the value furthest out, and a file
// of that name keeps what it held.
TEST_F(GsasOutput, IntensitiesTheLayoutCannotHoldAreRefused) {
  const struct {
    std::vector<float> values;
    const char* named;
  } cases[] = {
      {{1.0f, 999999.5f, 2.0f}, "9.9999950E+05"},
      {{1234568.0f, 3.0e7f, -1.0e6f}, "3.0000000E+07"},
      {{-99999.5f, -100001.0f, 5.0f}, "-1.0000100E+05"},
      {{1.0f, std::numeric_limits<float>::infinity()}, "Infinity"},
      {{std::numeric_limits<float>::quiet_NaN(), 1.0f}, "NaN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    write_text(path("r.gsas"), "kept");
    IMAGE_RECORD data = scan_record({c.values}, 10.0f, 0.5f);
    std::string name = path("r.gsas");
    int32_t rc = -1;
    ConsoleCapture console;
    FIO_OUT_GSAS(true, "", true, data, name, rc, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(console.lines(), std::vector<std::string>{std::string("WARNING: GSAS intensities lie between -99999 and "
                                                                    "999999; the scan holds ") +
                                                        c.named + ": nothing written"});
    EXPECT_EQ(text_of("r.gsas"), "kept");
  }
}

TEST_F(GsasOutput, DataLinesAndBankValuesFollowThePointCount) {
  struct Case {
    int points;
    float first;
    float last;
    const char* bank;
    std::size_t records;
  };
  const Case cases[] = {
      {25, 0.0f, 24.0f, "BANK    1   25    3 CONST   0.00000 100.00000   0.00000   0.00000 STD", 5},
      {20, 0.0f, 19.0f, "BANK    1   20    2 CONST   0.00000 100.00000   0.00000   0.00000 STD", 4},
      {1000, 5.0f, 24.98f, "BANK    1 1000  100 CONST 500.00000   2.00000   0.00000   0.00000 STD", 102},
      // One point: no step can be formed, and 0 is written. A region of one
      // element is one column wide: its position is the Y axis value 0.5.
      {1, 3.0f, 3.0f, "BANK    1    1    1 CONST  50.00000   0.00000   0.00000   0.00000 STD", 3},
      // Fields that fill their width still have a blank before them.
      {2, 100.0f, 200.0f, "BANK    1    2    1 CONST 10000.00000 10000.00000   0.00000   0.00000 STD", 3},
      {3, -5.0f, -4.0f, "BANK    1    3    1 CONST -500.00000  50.00000   0.00000   0.00000 STD", 3},
  };
  for (const Case& c : cases) {
    std::vector<float> row(static_cast<std::size_t>(c.points), 5.0f);
    const float step = c.points > 1 ? (c.last - c.first) / static_cast<float>(c.points - 1) : 0.0f;
    IMAGE_RECORD data = scan_record({row}, c.first, step);
    data.XAXIS[static_cast<std::size_t>(c.points - 1)] = c.last;
    std::string name = path("b.gsas");
    int32_t rc = -1;
    FIO_OUT_GSAS(true, "", true, data, name, rc, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::string text = text_of("b.gsas");
    EXPECT_EQ(text.size(), 82 * c.records) << c.points;
    EXPECT_EQ(text.substr(82, 82), record(c.bank)) << c.points;
  }
}

TEST_F(GsasOutput, TheShapeOfTheRegionChoosesRowOrColumn) {
  IMAGE_RECORD data = scan_record({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 1.0f, 1.0f);
  std::string name = path("c.gsas");
  int32_t rc = 0;
  // One column wide: the column, with the Y axis values as positions.
  data.roi = {2, 1, 2, 3};
  FIO_OUT_GSAS(true, "", true, data, name, rc, status);
  EXPECT_EQ(text_of("c.gsas").substr(164, 82), record("      2.      5.      8."));
  EXPECT_EQ(text_of("c.gsas").substr(82, 82),
            record("BANK    1    3    1 CONST  50.00000 100.00000   0.00000   0.00000 STD"));
  // One row high: the row.
  data.roi = {1, 3, 3, 3};
  FIO_OUT_GSAS(true, "", true, data, name, rc, status);
  EXPECT_EQ(text_of("c.gsas").substr(164, 82), record("      7.      8.      9."));
}

TEST_F(GsasOutput, KeyboardQuestionsAndTheNextRowOffered) {
  IMAGE_RECORD data = scan_record({{1, 2}, {3, 4}, {5, 6}}, 1.0f, 1.0f);
  std::string out;
  int32_t rc = -1;
  input(path("k.gsas") + "\nYES\n2\n");
  {
    ConsoleCapture console;
    FIO_OUT_GSAS(false, "/data/run_1.tif", false, data, out, rc, status);
    EXPECT_NE(console.text().find("OUTPUT FILE NAME [run_1.gsas]"), std::string::npos);
  }
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text_of("k.gsas").substr(164, 82), record("      3.      4."));
  // The next call offers row 3; an empty answer takes it.
  input(path("k.gsas") + "\n\n\n");
  FIO_OUT_GSAS(false, "", false, data, out, rc, status);
  EXPECT_EQ(text_of("k.gsas").substr(164, 82), record("      5.      6."));
  // Row 4 lies outside the region: the offer restarts at row 1.
  input(path("k.gsas") + "\n\n\n");
  FIO_OUT_GSAS(false, "", false, data, out, rc, status);
  EXPECT_EQ(text_of("k.gsas").substr(164, 82), record("      1.      2."));
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(GsasOutput, AnEscapeAtTheRowQuestionStillWritesTheKeptRow) {
  IMAGE_RECORD data = scan_record({{1, 2}, {3, 4}}, 1.0f, 1.0f);
  std::string out;
  int32_t rc = -1;
  input(path("e.gsas") + "\n\\\\\n");
  FIO_OUT_GSAS(false, "", false, data, out, rc, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text_of("e.gsas").substr(164, 82), record("      1.      2."));
}

TEST_F(GsasOutput, FailuresAreReported) {
  IMAGE_RECORD data = scan_record({{1, 2}}, 1.0f, 1.0f);
  int32_t rc = 0;
  {
    // A full device loses the records: output error 2 and the warning box
    // with the file and the reason.
    ConsoleCapture console;
    std::string name = "/dev/full";
    FIO_OUT_GSAS(true, "", true, data, name, rc, status);
    EXPECT_EQ(rc, 2);
    EXPECT_NE(console.text().find("ERROR IN WRITING OUTPUT FILE\n/dev/full\nIt could not be written whole (the disk or "
                                  "the quota is full, or a file size limit was reached)\n"),
              std::string::npos)
        << console.text();
  }
  {
    ConsoleCapture console;
    std::string out;
    input(path("no/such/dir/x.gsas") + "\n");
    FIO_OUT_GSAS(false, "", false, data, out, rc, status);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(console.text().find("WARNING: The GSAS file \"" + path("no/such/dir/x.gsas") +
                                  "\" cannot be written: the folder \"" + path("no/such/dir") + "\" does not exist\n"),
              std::string::npos)
        << console.text();
  }
  // The graphical form is not available yet: nothing written, code 1.
  {
    ConsoleCapture console;
    std::string out;
    FIO_OUT_GSAS(true, "", false, data, out, rc, status);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out, "scan.gsas");
    EXPECT_FALSE(std::filesystem::exists("scan.gsas"));
  }
  EXPECT_EQ(status, STATUS_GOOD);
  data.roi.x_end = 5;
  std::string out;
  FIO_OUT_GSAS(true, "", true, data, out, rc, status);
  EXPECT_EQ(status, 180005);
}

}  // namespace
}  // namespace talvo::test::gsas_output_test
