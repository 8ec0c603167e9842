// Powder CIF files: the layout written, the scan read back, and files the
// reader does not take whole.
#include <gtest/gtest.h>


#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "fileio/text/powder_cif.h"
#include "dialogue/experiment_record.h"
#include "scan_fixture.h"

namespace talvo::test::powder_cif_test {
namespace {

// Fixture for the cases below, which either run a scan through the writer and back through the
// reader or hand the reader text written directly.
class PowderCif : public ScanRun {
 protected:
  // Takes a bare file name and puts it in the run's directory. The base class must be named in the
  // call: this declaration hides the base one, so a plain write_text would call itself without
  // end.
  void write_text(const std::string& name, const std::string& text) { FileioRun::write_text(path(name), text); }
  // A record of ten elements with recognisable old contents.
  static IMAGE_RECORD old_record() {
    IMAGE_RECORD r = make_record(10, 1, true);
    r.title = "old";
    return r;
  }
  // The three items that place a scan: wavelength, first position 10 and step 0.5. It ends with a
  // newline, so a case can append its own loop text directly.
  static const char* header() {
    return "data_x\n_diffrn_radiation_wavelength   1.540600\n_pd_meas_2theta_range_min   10.000000\n"
           "_pd_meas_2theta_range_inc    0.500000\n";
  }
};

// The whole file expected from the first test, compared byte for byte, so blanks and column widths
// count. The maximum follows from the scan: 10 + 2 * 0.5 = 11.
const char* const kWritten =
    "# Powder CIF file created by TALVO\n"
    "\n"
    "data_run_1\n"
    "\n"
    "_audit_creation_method \"From 2-D detector using TALVO\"\n"
    "\n"
    "_diffrn_radiation_wavelength   1.540600\n"
    "\n"
    "# Scan information\n"
    "_pd_meas_scan_method  fixed \n"
    "_pd_meas_2theta_range_min   10.000000\n"
    "_pd_meas_2theta_range_max   11.000000\n"
    "_pd_meas_2theta_range_inc    0.500000\n"
    "\n"
    "# 2-Theta Scan Data\n"
    "loop_\n"
    "  _pd_meas_intensity_total\n"
    "    1.2345678E+02\n"
    "    2.5000000E+00\n"
    "    0.0000000E+00\n"
    "_pd_meas_number_of_points      3\n"
    "\n"
    "#--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--eof--#\n";

TEST_F(PowderCif, WrittenAndReadBack) {
  int rc = 0;
  // The writer takes no wavelength argument, so the key has to be set before the call. It is in
  // metres and the file in angstroms: 1.5406e-10 appears as 1.540600.
  IO_SET_RKEYVALUE("WAVELENGTH", 1.5406e-10f, rc, status);
  IMAGE_RECORD data = scan_record({{123.45678f, 2.5f, 0.0f}}, 10.0f, 0.5f);
  std::string name = path("a.cif");
  int32_t code = -1;
  FIO_OUT_POWDERCIF(true, "/data/run_1.tif", true, data, name, code, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(text_of("a.cif"), kWritten);

  // Ten elements with an old title, so the size of 3 and the new title checked below can only come
  // from the reader.
  IMAGE_RECORD back = old_record();
  EXPERIMENT_RECORD experiment;
  ConsoleCapture console;
  FIO_IN_POWDERCIF(true, name, back, experiment, code, status);
  EXPECT_NE(console.text().find("NOTE: Wavelength =      1.54060\n"), std::string::npos);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(back.size.x, 3);
  EXPECT_EQ(back.size.y, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(back.data[static_cast<std::size_t>(i)], data.data[static_cast<std::size_t>(i)]);
    // The file holds no variances; the reader sets each one equal to its intensity, for example
    // 123.45678 for both.
    EXPECT_FLOAT_EQ(back.variances[static_cast<std::size_t>(i)], data.data[static_cast<std::size_t>(i)]);
    // The file lists no positions either. The axis is rebuilt from the minimum and the step: 10,
    // 10.5, 11.
    EXPECT_FLOAT_EQ(back.XAXIS[static_cast<std::size_t>(i)], 10.0f + 0.5f * static_cast<float>(i));
  }
  EXPECT_FLOAT_EQ(experiment.wavelength, 1.5406e-10f);
  EXPECT_FLOAT_EQ(experiment.x_pixel_size, 0.5f);
  // Reading a wavelength fills in the value but does not raise this flag.
  EXPECT_FALSE(experiment.wavelength_defined);
  EXPECT_EQ(back.title, name);
  EXPECT_EQ(back.x_axis_label, "2-theta (Degrees)");
  EXPECT_EQ(back.z_axis_label, "Intensity");
  EXPECT_EQ(back.image_type, 2);
  EXPECT_FLOAT_EQ(back.overload_value, 1.7e38f);
  EXPECT_EQ(back.roi.x_end, 3);
}

// The block is named after the input file; a CIF reader refuses a name
// with a blank, a control character, a character beyond ASCII, or none.
TEST_F(PowderCif, TheBlockNameHoldsOnlyWhatCifAllows) {
  const std::string long_name(100, 'a');
  // One underscore replaces each refused character, not each byte: the two-byte e-acute, the blank
  // and the three-byte euro sign give three in all. Punctuation such as # ; $ stays, an empty
  // input name gives "powder", and a long name is cut to 75 characters.
  const struct {
    std::string input;
    std::string line;
  } cases[] = {
      {"/data/my scan.tvo", "data_my_scan"},
      {"/data/run\t2 (a).tif", "data_run_2_(a)"},
      {"/data/caf\xc3\xa9 \xe2\x82\xac.tif", "data_caf___"},
      {"/data/run_#1;$x.tif", "data_run_#1;$x"},
      {"", "data_powder"},
      {"/data/" + long_name + ".tif", "data_" + long_name.substr(0, 75)},
  };
  IMAGE_RECORD data = scan_record({{1.0f, 2.0f}}, 1.0f, 1.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::string name = path("n.cif");
    int32_t code = -1;
    FIO_OUT_POWDERCIF(true, c.input, true, data, name, code, status);
    ASSERT_EQ(code, 0);
    // The newlines on both sides make this a match of the whole line, so a name cut too late or
    // followed by other text fails.
    EXPECT_NE(text_of("n.cif").find("\n\n" + c.line + "\n\n"), std::string::npos) << text_of("n.cif").substr(0, 80);
  }
}

TEST_F(PowderCif, KeyboardColumnWithoutWavelength) {
  IMAGE_RECORD data = scan_record({{1, 2}, {3, 4}}, 1.0f, 1.0f);
  std::string out;
  int32_t code = -1;
  // Console answers are used up in order: the file name, NO, then 2 for the column. Column 2 of
  // the rows {1, 2} and {3, 4} is 2, 4.
  input(path("b.cif") + "\nNO\n2\n");
  FIO_OUT_POWDERCIF(false, "", false, data, out, code, status);
  EXPECT_EQ(code, 0);
  const std::string text = text_of("b.cif");
  EXPECT_NE(text.find("\n_diffrn_radiation_wavelength  ?\n"), std::string::npos);
  // A column runs along the Y axis, so its positions are the pixel centres 0.5 and 1.5, not the
  // 1.0 and 2.0 given for X.
  EXPECT_NE(text.find("_pd_meas_2theta_range_min    0.500000\n_pd_meas_2theta_range_max    1.500000\n"),
            std::string::npos);
  EXPECT_NE(text.find("    2.0000000E+00\n    4.0000000E+00\n_pd_meas_number_of_points      2\n"),
            std::string::npos);

  // "?" leaves the wavelength of the record as it was.
  IMAGE_RECORD back = old_record();
  EXPERIMENT_RECORD experiment;
  experiment.wavelength = 1.0e-10f;
  std::string name = path("b.cif");
  FIO_IN_POWDERCIF(true, name, back, experiment, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_FLOAT_EQ(experiment.wavelength, 1.0e-10f);
}

TEST_F(PowderCif, FilesReadInPartOrNotAtAll) {
  struct Case {
    const char* what;
    std::string text;
    int32_t code;
    int32_t points;
    // False where the minimum or the step is missing: the intensities are still read, but the X
    // axis keeps its old values.
    bool axis_set;
  };
  const std::string loop = "loop_\n  _pd_meas_intensity_total\n";
  // Reading stops at the first line that is not one plain number and keeps what came before: "3.0
  // 4.0" after two values leaves 2 points, "2.5(3)" after one leaves 1. Code 2 means that no
  // intensity was found.
  const Case cases[] = {
      {"whole", std::string(header()) + loop + "   1.0\n   2.0\n", 0, 2, true},
      {"no first position", "_pd_meas_2theta_range_inc 0.5\n" + loop + "1.0\n", 0, 1, false},
      {"no step", "_pd_meas_2theta_range_min 10.0\n" + loop + "1.0\n", 0, 1, false},
      {"two numbers end the intensities", std::string(header()) + loop + "1.0\n2.0\n3.0 4.0\n5.0\n", 0, 2, true},
      {"an uncertainty ends the intensities", std::string(header()) + loop + "1.0\n2.5(3)\n5.0\n", 0, 1, true},
      {"a loop of another item", std::string(header()) + "loop_\n  _pd_meas_2theta_scan\n  1.0\n", 2, 0, false},
      {"an item in capitals", std::string(header()) + "loop_\n  _PD_MEAS_INTENSITY_TOTAL\n  1.0\n", 2, 0, false},
      {"an empty file", "", 2, 0, false},
      {"random bytes", std::string("\x01\xff\x7f loop_\0\n\x80\x81", 12), 2, 0, false},
      {"cut after loop_", std::string(header()) + "loop_\n", 2, 0, false},
  };
  for (const Case& c : cases) {
    write_text("c.cif", c.text);
    IMAGE_RECORD data = old_record();
    const IMAGE_RECORD before = data;
    EXPERIMENT_RECORD experiment;
    std::string name = path("c.cif");
    int32_t code = -1;
    // A status of its own for each case, so one failure cannot carry over into the next.
    int32_t s = STATUS_GOOD;
    ConsoleCapture console;
    FIO_IN_POWDERCIF(true, name, data, experiment, code, s);
    const std::string text = console.text();
    EXPECT_EQ(s, STATUS_GOOD) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
    if (c.code != 0) {
      EXPECT_NE(text.find("WARNING: No intensities found in the file: nothing input"), std::string::npos) << c.what;
      EXPECT_EQ(data.data, before.data) << c.what;
      EXPECT_EQ(data.title, "old") << c.what;
      // Several of these files do give a step of 0.5, so the zero shows that header values are not
      // stored unless intensities follow.
      EXPECT_FLOAT_EQ(experiment.x_pixel_size, 0.0f) << c.what;
      continue;
    }
    EXPECT_EQ(data.size.x, c.points) << c.what;
    EXPECT_FLOAT_EQ(data.data[0], 1.0f) << c.what;
    EXPECT_FLOAT_EQ(data.XAXIS[0], c.axis_set ? 10.0f : before.XAXIS[0]) << c.what;
  }
}

TEST_F(PowderCif, AScanLongerThanTheArrayKeepsItsFirstValues) {
  write_text("d.cif", std::string(header()) + "loop_\n_pd_meas_intensity_total\n1\n2\n3\n4\n");
  // Room for three values against four in the file. The reader warns, keeps 1, 2, 3 and still
  // returns code 0.
  IMAGE_RECORD data = make_record(3, 2, false);
  EXPERIMENT_RECORD experiment;
  std::string name = path("d.cif");
  int32_t code = -1;
  ConsoleCapture console;
  FIO_IN_POWDERCIF(true, name, data, experiment, code, status);
  EXPECT_NE(console.text().find("The scan is too big for the program array"), std::string::npos);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(data.size.x, 3);
  EXPECT_FLOAT_EQ(data.data[2], 3.0f);
}

TEST_F(PowderCif, MissingFilesAndBadRecords) {
  IMAGE_RECORD data = old_record();
  EXPERIMENT_RECORD experiment;
  std::string name = path("none.cif");
  int32_t code = -1;
  {
    ConsoleCapture console;
    FIO_IN_POWDERCIF(true, name, data, experiment, code, status);
    EXPECT_NE(console.text().find("WARNING: Problem opening input file"), std::string::npos);
  }
  EXPECT_EQ(code, 1);
  EXPECT_EQ(status, STATUS_GOOD);
  // A record with no arrays set up is reported through status, unlike the missing file above,
  // which only sets code and leaves status good.
  IMAGE_RECORD empty;
  FIO_IN_POWDERCIF(true, name, empty, experiment, code, status);
  EXPECT_EQ(status, 180001);
}

}  // namespace
}  // namespace talvo::test::powder_cif_test
