/*
 * Checks the CURVO text output and input, and the vectors output in the same format, against the
 * bytes they put on disk and the messages they print. The curve tests build a small record, feed
 * typed answers to the writer through the fixture, and compare the file's whole text or read it
 * back through the reader. The return code and the fixture's status are checked apart, since a
 * refused file or a cancelled form sets only the first. The remembered row and base name live in
 * fileio_state(), which successive outputs of one test share. The vectors tests choose their file
 * through a ChosenFile instead of typed answers.
 */
#include "fileio/text/curvo.h"

#include <string>
#include <vector>

#include "dialogue/status.h"
#include "support/chosen_file.h"
#include "fileio_fixture.h"

namespace talvo::test::curvo_test {
namespace {

// Helpers for the curve tests. Both calls pass on the fixture's status, so a test can look at it
// after the helper has returned.
class Curvo : public FileioRun {
 protected:
  // Keyboard output with the answers; the name written to is returned.
  std::string write(const IMAGE_RECORD& r, const std::string& answers, int32_t& rc) {
    // The answers must be in place before the writer runs, because it asks its questions during
    // the call: file name, rows or not, then the row or column number.
    input(answers);
    EXPERIMENT_RECORD ex;
    std::string out_name;
    ConsoleCapture out;
    FIO_OUT_CURVO(false, "", false, r, ex, out_name, rc, status);
    return out_name;
  }
  // Returns what the reader printed, so that a test can require silence or look for a warning. The
  // reader gets a copy of the name, which keeps the caller's const string out of its reach.
  std::string read(const std::string& name, IMAGE_RECORD& r, EXPERIMENT_RECORD& ex, int32_t& rc) {
    std::string n = name;
    ConsoleCapture out;
    FIO_IN_CURVO(true, n, r, ex, rc, status);
    return out.text();
  }
  // Three columns by two rows, with X running fastest in data: row 1 is 2.5, -0.00125, 123.45678
  // and row 2 is 4, 5, 6. Column 2 is therefore -0.00125, 5. The expected texts below depend on
  // these numbers.
  static IMAGE_RECORD curve_record(bool variances) {
    IMAGE_RECORD r = make_record(3, 2, variances);
    r.title = "Scan 1";
    r.x_axis_label = "2-theta";
    r.y_axis_label = "Azimuth";
    r.z_axis_label = "Counts";
    r.XAXIS = {1.0f, 2.0f, 3.0f};
    r.YAXIS = {10.0f, 20.0f};
    r.data = {2.5f, -1.25e-3f, 123.45678f, 4.0f, 5.0f, 6.0f};
    // Perfect squares, so that the errors written as their roots are exact: column 2 has variances
    // 1 and 16, which come out as 1 and 4.
    if (variances) r.variances = {4.0f, 1.0f, 0.25f, 9.0f, 16.0f, 25.0f};
    return r;
  }
};

TEST_F(Curvo, RowWrittenInTheExactLayout) {
  // No expected result is -9, so a writer that failed to set the code would be noticed.
  int32_t rc = -9;
  const std::string file = path("row.cvo");
  // YES asks for a row and 1 is its number. The header then carries the X label, the Z label and
  // the number of points; 123.45678 shows that eight significant digits are written.
  write(curve_record(false), file + "\nYES\n1\n", rc);
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(text_of(file),
            "Scan 1\n2-theta\nCounts\n          3\n"
            " 1.0000000E+00  2.5000000E+00\n"
            " 2.0000000E+00 -1.2500000E-03\n"
            " 3.0000000E+00  1.2345678E+02\n");
}

TEST_F(Curvo, VariancesGiveFourFieldsAndErrors) {
  int32_t rc = -9;
  const std::string file = path("err.cvo");
  // NO asks for a column, so the Y axis supplies both the label and the coordinates 10 and 20.
  // With variances the count line gains the word Errors, and each point gets a zero third field
  // and the root of its variance as the fourth.
  write(curve_record(true), file + "\nNO\n2\n", rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(text_of(file),
            "Scan 1\nAzimuth\nCounts\n          2 Errors\n"
            " 1.0000000E+01 -1.2500000E-03  0.0000000E+00  1.0000000E+00\n"
            " 2.0000000E+01  5.0000000E+00  0.0000000E+00  4.0000000E+00\n");
}

// The suggested row advances after each output and wraps to the region's
// first row; a region one column wide always writes a column.
TEST_F(Curvo, RememberedRowAdvancesAndRegionShapeDecides) {
  IMAGE_RECORD r = curve_record(false);
  int32_t rc = -9;
  // Empty answers accept the suggestions, which is what makes the remembered row visible: this
  // call writes row 1 and leaves 2 for the next one.
  write(r, path("a.cvo") + "\n\n\n", rc);
  EXPECT_EQ(talvo::fileio_state().curvo.row, 2);
  write(r, path("b.cvo") + "\n\n\n", rc);
  EXPECT_NE(text_of(path("b.cvo")).find(" 1.0000000E+00  4.0000000E+00"), std::string::npos);
  write(r, path("c.cvo") + "\n\n\n", rc);  // row 3 lies outside: back to row 1
  EXPECT_NE(text_of(path("c.cvo")).find(" 1.0000000E+00  2.5000000E+00"), std::string::npos);

  // The region is given as first x, first y, last x, last y: column 2 alone, over rows 1 and 2.
  // The empty answers now give a column although rows were written just before.
  r.roi = {2, 1, 2, 2};
  write(r, path("col.cvo") + "\n\n\n", rc);
  EXPECT_FALSE(talvo::fileio_state().curvo.output_rows);
  EXPECT_EQ(text_of(path("col.cvo")),
            "Scan 1\nAzimuth\nCounts\n          2\n"
            " 1.0000000E+01 -1.2500000E-03\n"
            " 2.0000000E+01  5.0000000E+00\n");
}

// What the writer wrote, the reader takes back as a one-row data set.
TEST_F(Curvo, WrittenAndReadBack) {
  int32_t rc = -9;
  const std::string file = path("back.cvo");
  write(curve_record(true), file + "\nYES\n1\n", rc);
  ASSERT_EQ(rc, 0);
  // Larger than the curve on purpose: the reader has to shrink the size and the region from 10 by
  // 3 to the 3 by 1 it found.
  IMAGE_RECORD r = make_record(10, 3, true);
  EXPERIMENT_RECORD ex;
  std::string text = read(file, r, ex, rc);
  ASSERT_EQ(rc, 0) << text;
  EXPECT_EQ(text, "");
  EXPECT_EQ(r.size.x, 3);
  EXPECT_EQ(r.size.y, 1);
  EXPECT_EQ(r.roi.x_end, 3);
  EXPECT_EQ(r.roi.y_end, 1);
  EXPECT_EQ(r.title, "Scan 1");
  EXPECT_EQ(r.x_axis_label, "2-theta");
  // The file has room for two labels, X and Z, so the writer's "Azimuth" does not come back.
  EXPECT_EQ(r.y_axis_label, "");
  EXPECT_EQ(r.z_axis_label, "Counts");
  EXPECT_FLOAT_EQ(r.XAXIS[2], 3.0f);
  EXPECT_FLOAT_EQ(r.data[r.index(2, 1)], -1.25e-3f);
  // The errors in the file are not turned back into variances. Point 3 was written with error 0.5
  // (variance 0.25), yet its variance after reading equals its intensity, 123.45678.
  EXPECT_FLOAT_EQ(r.variances[r.index(3, 1)], r.data[r.index(3, 1)]);
  EXPECT_FLOAT_EQ(ex.x_pixel_size, 1.0f);
  EXPECT_EQ(r.image_type, 2);
  EXPECT_EQ(r.overload_value, 1.7e38f);
  EXPECT_TRUE(r.defined);
}

// Point lines of free layout, and damaged files: each gives its message;
// a file whose count line is unusable leaves the record as it was.
TEST_F(Curvo, ReaderCasesAndDamagedFiles) {
  // Title, X label and Z label: the three lines that come before the count line, with which most
  // cases begin.
  const std::string head = "T\nX\nZ\n";
  // For a refused file (rc 1) points and values are not looked at; otherwise values are compared
  // with the first elements of row 1.
  struct Case {
    std::string text;
    int32_t rc;
    std::vector<std::string> messages;
    int32_t points;
    std::vector<float> values;
  };
  // Only the first two fields of a point line count: the 999 far to the right must neither disturb
  // the 40 nor be taken for another point.
  const std::string long_line = "4 40" + std::string(300, ' ') + "999\n";
  // A count may be written 10.0 but not 100.5 or 0. Commas, tabs and a carriage return are
  // accepted in point lines. A point that cannot be read still takes its place, and its element
  // keeps the value it had: -2.75 and -2.5 are what make_record put in elements 2 and 3. A count
  // above the record's 20 columns is cut with a warning, and fewer points than announced shrink
  // the size to those found.
  const std::vector<Case> cases = {
      {head + "10.0\n1 10\n", 0, {"WARNING: Only        1 X/Y coordinates have been found"}, 1, {10}},
      {head + "100.5\n1 10\n", 1, {"WARNING: Error converting number of data points in file"}, 0, {}},
      {head + "0\n1 10\n", 1, {"WARNING: Error converting number of data points in file"}, 0, {}},
      {head + "\n1 10\n", 1, {"Error reading in the number of data points"}, 0, {}},
      {head, 1, {"WARNING: Problem reading from input file"}, 0, {}},
      {"", 1, {"WARNING: Problem reading from input file"}, 0, {}},
      {head + "3 Errors\n1 10 0 1\r\n2,20\n3\t30\n", 0, {}, 3, {10, 20, 30}},
      {head + "3\n1 10\n\nfoo bar\n", 0,
       {"WARNING: Data items missing from file", "WARNING: Problem inputting X-coordinate value",
        "WARNING: Problem inputting Y-coordinate value"}, 3, {10, -2.75, -2.5}},
      {head + "2\n" + long_line + "5 50\n", 0, {}, 2, {40, 50}},
      // A number is read from all its digits; one too long to be a number
      // is refused with the warning.
      {head + "2\n1 1.234567890123456789012345678901234E+05\n2 1." + std::string(120, '0') + "\n", 0,
       {"WARNING: Problem inputting Y-coordinate value"}, 2, {123456.79f, -2.75f}},
      {head + "10\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n", 0, {"WARNING: Only        7 X/Y coordinates have been found"}, 7,
       {1, 2, 3, 4, 5, 6, 7}},
      {head + "30\n1 1\n", 0, {"WARNING: Too many coordinates, the end ones will not be input",
                               "WARNING: Only        1 X/Y coordinates have been found"}, 1, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const std::string file = path("in.cvo");
    write_text(file, c.text);
    IMAGE_RECORD r = make_record(20, 2, false);
    const IMAGE_RECORD before = r;
    EXPERIMENT_RECORD ex;
    int32_t rc = -9;
    ConsoleCapture out;
    std::string n = file;
    FIO_IN_CURVO(true, n, r, ex, rc, status);
    // The whole list is compared, so an extra, repeated or reordered message fails as surely as a
    // missing one.
    EXPECT_EQ(out.lines(), c.messages);
    EXPECT_EQ(rc, c.rc);
    // Even a refused file leaves the status good; the failure is told by rc alone.
    EXPECT_EQ(status, STATUS_GOOD);
    if (c.rc != 0) {
      EXPECT_EQ(r.data, before.data);
      EXPECT_EQ(r.title, before.title);
      EXPECT_EQ(r.size.x, before.size.x);
      continue;
    }
    EXPECT_EQ(r.size.x, c.points);
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_FLOAT_EQ(r.data[i], c.values[i]) << i;
  }
  IMAGE_RECORD r = make_record(8, 2, false);
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  std::string text = read(path("absent.cvo"), r, ex, rc);
  EXPECT_NE(rc, 0);
  EXPECT_NE(text.find("WARNING: Problem opening input file"), std::string::npos);
}

// Every row of the region into its own numbered file.
TEST_F(Curvo, SeriesOfNumberedFiles) {
  IMAGE_RECORD r = curve_record(false);
  r.roi = {1, 1, 3, 2};
  std::string last;
  int32_t rc = -9;
  ConsoleCapture out;
  // The number in each name is the row, padded to five digits, and the last name written comes
  // back in last.
  write_curve_series(dir_.string(), "run_", ".cvo", r, last, rc, status);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"INFO: Writing " + path("run_00001.cvo"), "INFO: To",
                                                   "INFO: Writing " + path("run_00002.cvo")}));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(last, path("run_00002.cvo"));
  EXPECT_EQ(text_of(path("run_00002.cvo")),
            "Scan 1\n2-theta\nCounts\n          3\n"
            " 1.0000000E+00  4.0000000E+00\n"
            " 2.0000000E+00  5.0000000E+00\n"
            " 3.0000000E+00  6.0000000E+00\n");
}

// Without the graphics system the form is cancelled: nothing is written.
TEST_F(Curvo, SeriesFormCancelledWritesNothing) {
  IMAGE_RECORD r = curve_record(false);
  std::string last;
  int32_t rc = -9;
  ConsoleCapture out;
  FIO_OUT_MULTICURVO(path("run.tif"), r, EXPERIMENT_RECORD{}, last, rc, status);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(status, STATUS_GOOD);
  // The base name is formed from the input name, run.tif without its extension plus an underscore,
  // and is kept even though the form was cancelled.
  EXPECT_EQ(talvo::fileio_state().curvo.multi_base_name, "run_");
}

TEST_F(Curvo, VectorsFileLayout) {
  RESULTS_VECTORS_RECORD v;
  v.max_values = 6;
  // Room for three vectors, but two in use: the third must not appear in the file.
  v.num_vectors = 3;
  v.num_in_use = 2;
  v.first_index = {1, 1, 0};
  v.last_index = {5, 3, 0};
  v.values.assign(18, 0.0f);
  // Vector 1 fills samples 1 to 5 and vector 2 only 1 to 3, so the file needs five lines, and
  // question marks stand for vector 2 in the last two. Titles are cut or padded to 13 characters,
  // which gives "Peak intensit". The count line holds 3, the two vectors plus the sample column,
  // and then 5.
  for (int i = 1; i <= 5; ++i) v.values[v.index(i, 1)] = 100.0f * static_cast<float>(i);
  for (int i = 1; i <= 3; ++i) v.values[v.index(i, 2)] = -0.5f * static_cast<float>(i);
  v.titles = {"Peak intensity values", "Width"};
  const std::string file = path("vec.cvo");
  ASSERT_TRUE(write_vectors_file(file, v));
  EXPECT_EQ(text_of(file),
            "        Sample Peak intensit Width         \n"
            "Values\n"
            "Samples\n"
            "             3             5\n"
            "             1  1.000000E+02 -5.000000E-01 \n"
            "             2  2.000000E+02 -1.000000E+00 \n"
            "             3  3.000000E+02 -1.500000E+00 \n"
            "             4  4.000000E+02?????????????  \n"
            "             5  5.000000E+02?????????????  \n");
  // With no vector in use the sample column remains, hence the counts 1 and 0 and no sample lines.
  v.num_in_use = 0;
  ASSERT_TRUE(write_vectors_file(file, v));
  EXPECT_EQ(text_of(file), "        Sample \nValues\nSamples\n             1             0\n");
}

// One vector of two values, "Area".
RESULTS_VECTORS_RECORD area_vector() {
  RESULTS_VECTORS_RECORD v;
  v.max_values = 2;
  v.num_vectors = 1;
  v.num_in_use = 1;
  v.first_index = {1};
  v.last_index = {2};
  v.values = {1.0f, 2.0f};
  v.titles = {"Area"};
  return v;
}

TEST_F(Curvo, VectorsGoToTheOfferedOrTheChosenFile) {
  const RESULTS_VECTORS_RECORD v = area_vector();
  {
    // The block ends this choice before the cancelled one below is set up.
    ChosenFile chosen(path("picked.cvo"), false);
    FIO_OUT_VECTORS("/data/peaks.dat", v, status);
    // The suggestion drops the input's folder and changes its extension: /data/peaks.dat becomes
    // peaks.cvo. The file written is nevertheless the one picked.
    EXPECT_EQ(chosen.question, std::vector<std::string>{"USE:  peaks.cvo"});
    EXPECT_EQ(chosen.prompts, (std::vector<std::string>{"SELECT OUTPUT FILE FOR", "VECTORS IN CURVO FORMAT"}));
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text_of(path("picked.cvo")).find("Area"), std::string::npos);
  // Cancelled: nothing is written.
  ChosenFile cancelled("", false);
  FIO_OUT_VECTORS("/data/other.dat", v, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(text_of(path("other.cvo")).empty());
}

// A vectors file that cannot be opened or written: the warning box names
// the file and the reason.
TEST_F(Curvo, VectorsThatCannotBeWrittenSayWhy) {
  // The file chosen, and the lines of the warning box shown.
  struct ChosenAndWarned : ChosenFile {
    using ChosenFile::ChosenFile;
    // Keeps the lines for comparison and leaves the status argument alone, so the status checked
    // afterwards is not the box's doing.
    void GS_FWARNING(const std::vector<std::string>& lines, int32_t&) override { box = lines; }
    std::vector<std::string> box;
  };
  const RESULTS_VECTORS_RECORD v = area_vector();
  // One case for each stage: a file in an absent folder cannot be opened, while /dev/full opens
  // but refuses the data for want of space.
  const struct {
    std::string name;
    std::vector<std::string> box;
  } cases[] = {
      {path("no_such_folder/v.cvo"),
       {"ERROR IN OPENING FILE", path("no_such_folder/v.cvo"),
        "The folder \"" + path("no_such_folder") + "\" does not exist"}},
      {"/dev/full",
       {"ERROR IN WRITING OUTPUT FILE", "/dev/full",
        "It could not be written whole (the disk or the quota is full, or a file size limit was reached)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChosenAndWarned chosen(c.name, false);
    ConsoleCapture quiet;
    FIO_OUT_VECTORS("/data/peaks.dat", v, status);
    EXPECT_EQ(chosen.box, c.box);
    EXPECT_EQ(status, STATUS_GOOD);
  }
  // The failed opening must not have created the folder it complained about.
  EXPECT_FALSE(std::filesystem::exists(path("no_such_folder")));
}

}  // namespace
}  // namespace talvo::test::curvo_test
