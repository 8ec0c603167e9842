// The graphical input of the data array: the three ways to name the file,
// the readers chosen by detection, and the completion that every format
// shares (defined data, whole region, fixed settings, display region and
// the database entries), with the failures that end an input early.
#include "fileio/commands/gui_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "fileio/commands/file_type.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/info_header.h"
#include "fileio/detector/tiff_output.h"
#include "fileio/native/native_format.h"
#include "fileio_fixture.h"
#include "graphics/system/graphs/page_regions.h"
#include "gui_script.h"
#include "records/input_options.h"
#include "script_files.h"
#include "support/capture.h"

namespace talvo::test::gui_input_test {
namespace {

class GuiInput : public FileioRun {
 protected:
  void SetUp() override {
    FileioRun::SetUp();
    data = blank_record(16, 16);
  }
  // An allocated record with nothing defined in it.
  static IMAGE_RECORD blank_record(int32_t x, int32_t y) {
    IMAGE_RECORD r;
    int32_t s = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(x, y, false, r, s);
    r.title = "old title";
    r.overload_value = 123.0f;
    return r;
  }
  // A native file of x by y values, each its column + 10 * row.
  void native_file(const std::string& name, int32_t x, int32_t y) {
    IMAGE_RECORD r = make_record(x, y, false);
    for (int32_t j = 1; j <= y; ++j)
      for (int32_t i = 1; i <= x; ++i) r.data[r.index(i, j)] = static_cast<float>(i + 10 * j);
    r.title = "native title";
    input(name + "\n");
    int32_t rc = -9;
    int32_t s = STATUS_GOOD;
    ConsoleCapture quiet;
    FIO_OUT_TALVO(false, "", r, written_experiment, rc, s);
    ASSERT_EQ(rc, 0);
  }
  void tiff_file(const std::string& name, int32_t x, int32_t y) {
    IMAGE_RECORD r = make_record(x, y, false);
    for (float& v : r.data) v = 7.0f;
    input(name + "\n2 BYTE\n\n\n");
    int32_t type = 8;
    int32_t s = STATUS_GOOD;
    ConsoleCapture quiet;
    FIO_OUT_TIFF(false, "", r, written_experiment, type, s);
    ASSERT_EQ(s, STATUS_GOOD);
  }
  // Reads through the graphical input; the console text is kept.
  void read(int32_t mode, std::string& name) {
    ConsoleCapture out;
    FIO_GUI_INPUT({"SELECT FILE TO INPUT", "(click on \"HELP\" for list of formats)"}, mode, options, name, data,
                  experiment, status);
    console = out.text();
  }
  std::string text_key(const char* key) {
    int length = 0;
    int rc = 0;
    std::string value;
    int32_t s = STATUS_GOOD;
    IO_INQ_KEYVALUE(key, length, value, rc, s);
    return rc == 0 ? value : "(absent)";
  }
  // The file of the test's folder, an image of width x height pixels, input
  // into arrays of 10 x 12 through the named-file input: cut to them, and
  // warned of in the one box every reader gives.
  void expect_cut_warned(const std::string& file, const std::string& format, int32_t width, int32_t height) {
    data = blank_record(10, 12);
    std::string name = path(file);
    read(FIO_INPUT_NAMED_FILE, name);
    ASSERT_EQ(status, STATUS_GOOD) << console;
    ASSERT_TRUE(data.defined) << console;
    EXPECT_EQ(text_key("#INPUT_FORMAT"), format);
    EXPECT_EQ(data.size.x, 10);
    EXPECT_EQ(data.size.y, 12);
    ASSERT_EQ(gui.warnings.size(), 1u) << console;
    EXPECT_EQ(gui.warnings[0], image_cut_lines(width, height, data.dim));
  }

  GuiScript gui;
  INPUT_OPTIONS_BLOCK options;
  IMAGE_RECORD data;
  EXPERIMENT_RECORD experiment;
  EXPERIMENT_RECORD written_experiment;
  int32_t status = STATUS_GOOD;
  std::string console;
};

TEST_F(GuiInput, ANativeFileChosenInTheSelectionCompletesTheInput) {
  native_file(path("run.tvo"), 5, 3);
  gui.chosen = path("run.tvo");
  std::string name = "offered.tvo";
  GS_SET_IDR(1.0f, 1.0f, 2.0f, 2.0f, status);
  read(FIO_INPUT_SELECTION, name);
  ASSERT_EQ(status, STATUS_GOOD) << console;

  EXPECT_EQ(gui.offered, "offered.tvo");
  EXPECT_EQ(gui.selection_kind, GS_FILE_INPUT);
  EXPECT_EQ(gui.selection_help, gui_input_help_text());
  EXPECT_EQ(gui.selection_prompt.size(), 2u);
  EXPECT_EQ(gui.prompts, std::vector<std::vector<std::string>>{{"INPUTTING DATA FROM FILE"}});

  EXPECT_EQ(name, path("run.tvo"));
  EXPECT_TRUE(data.defined);
  EXPECT_EQ(data.size.x, 5);
  EXPECT_EQ(data.size.y, 3);
  EXPECT_EQ(data.roi.x_start, 1);
  EXPECT_EQ(data.roi.y_start, 1);
  EXPECT_EQ(data.roi.x_end, 5);
  EXPECT_EQ(data.roi.y_end, 3);
  EXPECT_EQ(data.data[data.index(4, 2)], 24.0f);
  EXPECT_EQ(data.title, "native title");  // the file's own title replaces the file name

  float x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  GS_INQ_IDR(x0, y0, x1, y1, status);
  EXPECT_EQ(x0, 0.0f);
  EXPECT_EQ(y0, 0.0f);
  EXPECT_EQ(x1, 5.0f);
  EXPECT_EQ(y1, 3.0f);

  EXPECT_EQ(text_key("#INPUT_FORMAT"), "TALVO STANDARD FORMAT");
  EXPECT_EQ(text_key("DEFAULT_OUTPUT_DIRECTORY"), path("") );
  float overload = 0.0f;
  float x_pixel = 0.0f;
  int rc = 0;
  IO_INQ_RKEYVALUE("#OVERLOAD_VALUE", overload, rc, status);
  EXPECT_EQ(overload, data.overload_value);
  IO_INQ_RKEYVALUE("X_PIXEL_SIZE", x_pixel, rc, status);
  EXPECT_FLOAT_EQ(x_pixel, experiment.x_pixel_size);
}

TEST_F(GuiInput, ATiffFileGetsTheGraphicalInputsOverloadValue) {
  tiff_file(path("a.TIF"), 4, 2);
  std::string name = path("a.TIF");
  read(FIO_INPUT_NAMED_FILE, name);
  ASSERT_TRUE(data.defined) << console;
  EXPECT_EQ(data.overload_value, 65334.5f);
  EXPECT_EQ(data.title, name);  // the TIFF reader titles the data with the whole name
  EXPECT_EQ(data.data[data.index(3, 2)], 7.0f);
  EXPECT_EQ(text_key("#INPUT_FORMAT"), "TIFF");
  EXPECT_TRUE(gui.prompts.size() <= 1u);  // the reader's own box only; no selection was made
  EXPECT_TRUE(gui.selection_help.empty());
}

TEST_F(GuiInput, CancellingTheSelectionUndefinesTheData) {
  data.defined = true;
  std::string name = "kept.tvo";
  read(FIO_INPUT_SELECTION, name);  // gui.chosen is empty: cancelled
  EXPECT_FALSE(data.defined);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(data.title, "old title");
  EXPECT_EQ(text_key("#INPUT_FORMAT"), "(absent)");
}

TEST_F(GuiInput, CancellingTheFormatMenuUndefinesTheData) {
  write_text(path("mystery.xyz"), "?");
  gui.chosen = path("mystery.xyz");
  gui.choices = {"CANCEL"};
  data.defined = true;
  std::string name;
  read(FIO_INPUT_SELECTION, name);
  EXPECT_FALSE(data.defined);
  EXPECT_TRUE(gui.prompts.empty());
}

TEST_F(GuiInput, SequenceStepsNeedACompletedInputAndAnExistingFile) {
  native_file(path("a_009.tvo"), 2, 2);
  native_file(path("a_010.tvo"), 3, 2);
  native_file(path("a_011.tvo"), 4, 2);

  // Refused right after start-up, though the next file exists.
  std::string name = path("a_010.tvo");
  read(1, name);
  ASSERT_EQ(gui.warnings.size(), 1u);
  EXPECT_EQ(gui.warnings[0], std::vector<std::string>{"CAN'T INPUT ANOTHER FILE IN AN UNDEFINED SEQUENCE"});
  EXPECT_FALSE(data.defined);

  read(FIO_INPUT_NAMED_FILE, name);
  ASSERT_TRUE(data.defined) << console;
  struct Step {
    int32_t increment;
    const char* name;
    int32_t columns;
  };
  for (const Step& s : {Step{1, "a_011.tvo", 4}, Step{-2, "a_009.tvo", 2}}) {
    read(s.increment, name);
    EXPECT_EQ(name, path(s.name));
    EXPECT_EQ(data.size.x, s.columns) << s.name;
  }
  EXPECT_EQ(gui.warnings.size(), 1u);

  // No a_008: the two-line warning names the file tried, which the name
  // now holds; the data stay as they were.
  read(-1, name);
  ASSERT_EQ(gui.warnings.size(), 2u);
  EXPECT_EQ(gui.warnings[1], (std::vector<std::string>{"FAILED TO FIND NEW \"SEQUENCE\" FILE:", path("a_008.tvo")}));
  EXPECT_EQ(name, path("a_008.tvo"));
  EXPECT_TRUE(data.defined);
  EXPECT_EQ(data.size.x, 2);
}

TEST_F(GuiInput, ASequenceStepUsesThePreviousFormatWithoutDetection) {
  tiff_file(path("b_001.tif"), 3, 3);
  // The next member has another extension but is read as TIFF all the same.
  tiff_file(path("b_002.tif"), 5, 3);
  std::filesystem::rename(path("b_002.tif"), path("b_002.tvo"));
  std::string name = path("b_001.tif");
  read(FIO_INPUT_NAMED_FILE, name);
  ASSERT_TRUE(data.defined);
  name = path("b_001.tvo");
  read(1, name);
  EXPECT_EQ(name, path("b_002.tvo"));
  EXPECT_EQ(data.size.x, 5) << console;
  EXPECT_EQ(data.overload_value, 65334.5f);
}

TEST_F(GuiInput, AFailedReadWarnsAndLeavesTheRecordAsItWas) {
  write_text(path("broken.tvo"), "this is not a native file");
  std::string name = path("broken.tvo");
  read(FIO_INPUT_NAMED_FILE, name);
  ASSERT_EQ(gui.warnings.size(), 1u) << console;
  EXPECT_EQ(gui.warnings[0], (std::vector<std::string>{"WARNING: PROBLEM INPUTTING DATA FROM FILE:", name}));
  EXPECT_FALSE(data.defined);
  EXPECT_EQ(data.title, "old title");
  EXPECT_EQ(data.overload_value, 123.0f);
  EXPECT_EQ(text_key("#INPUT_FORMAT"), "(absent)");
}

// Every format the menu of formats offers is read by its reader or, where
// the program has none, said plainly to be unreadable: no row sends the
// user elsewhere, and none is unknown to the input.
TEST_F(GuiInput, EveryFormatOfTheMenuLeadsToAReaderOrSaysItCannotBeRead) {
  write_text(path("data.xyz"), std::string(2048, 'x'));
  for (const format_menu_item& row : format_menu_items()) {
    if (row.format_name.empty()) continue;
    SCOPED_TRACE(std::string(row.item));
    gui.warnings.clear();
    gui.choices = {std::string(row.item)};
    data.defined = true;
    data.title = "old title";
    std::string name = path("data.xyz");
    input("");
    read(FIO_INPUT_NAMED_FILE, name);
    EXPECT_EQ(console.find("WARNING: Unknown file format"), std::string::npos) << console;
    for (const auto& box : gui.warnings)
      for (const std::string& line : box) EXPECT_EQ(line.find("KEYBOARD INTERFACE"), std::string::npos) << line;
    if (row.format_name == "PHOTOMETRICS CCD FORMAT" || row.format_name == "RIGAKU R-AXIS") {
      ASSERT_EQ(gui.warnings.size(), 1u);
      EXPECT_EQ(gui.warnings[0], (std::vector<std::string>{"FILES OF FORMAT \"" + std::string(row.format_name) + "\"",
                                                           "CANNOT BE READ BY THIS PROGRAM"}));
      EXPECT_EQ(data.title, "old title");
      EXPECT_TRUE(data.defined);
    }
    unit_close_all();
    status = STATUS_GOOD;
  }
  // Detection by extension leads to the same message.
  for (const char* file : {"plate.osc", "ccd.pmi"}) {
    write_text(path(file), std::string(2048, 'x'));
    std::string name = path(file);
    gui.warnings.clear();
    read(FIO_INPUT_NAMED_FILE, name);
    ASSERT_EQ(gui.warnings.size(), 1u) << file;
    EXPECT_EQ(gui.warnings[0][1], "CANNOT BE READ BY THIS PROGRAM") << file;
  }
}

// The detector formats whose readers ask their questions on the console
// from the keyboard are read from the graphical input too: the file named
// is read, without its name being asked, and the input completes.
TEST_F(GuiInput, DetectorFilesOfTheKeyboardReadersAreRead) {
  for (const char* script : {"make_fuji_files.py", "make_gas2d_files.py", "make_hamamatsu_files.py"})
    if (!copy_script_files(script, dir_)) GTEST_SKIP() << "python3 is not installed";
  struct Case {
    const char* file;
    const char* answers;  // to the reader's questions, typed
    const char* format;
    int32_t x, y;
    float at_2_1;
  };
  const Case cases[] = {
      {"scan8.inf", "", "FUJI BAS-2000", 4, 2, 10.0f},
      {"scan8.img", "", "FUJI BAS-2000", 4, 2, 10.0f},  // its header is found beside it
      // Header record, frame, byte swapping and sign: the proposed answers.
      {"three", "\n\n\n\n", "GAS 2-D DETECTOR (MIRN)", 3, 2, 101.0f},
      {"plain.img", "", "HAMAMATSU PHOTONICS", 5, 3, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    data = blank_record(24, 8);
    gui.warnings.clear();
    input(c.answers);
    std::string name = path(c.file);
    read(FIO_INPUT_NAMED_FILE, name);
    ASSERT_EQ(status, STATUS_GOOD) << console;
    EXPECT_TRUE(gui.warnings.empty()) << console;
    ASSERT_TRUE(data.defined) << console;
    EXPECT_EQ(data.size.x, c.x);
    EXPECT_EQ(data.size.y, c.y);
    if (c.at_2_1 != 0.0f) { EXPECT_NEAR(data.data[data.index(2, 1)], c.at_2_1, 1e-4f); }
    EXPECT_EQ(data.roi.x_end, c.x);
    EXPECT_EQ(text_key("#INPUT_FORMAT"), c.format);
    EXPECT_EQ(console.find("NAME"), std::string::npos) << console;
  }
}

// A MAR image larger than the arrays, input graphically, is cut to them
// and warned of in the box every reader gives for a cut image.
TEST_F(GuiInput, AMarImageCutToTheArraysIsWarnedOfInTheSharedBox) {
  if (!copy_script_files("make_detector_files.py", dir_)) GTEST_SKIP() << "python3 is not installed";
  expect_cut_warned("image_le.mar2300", "MAR FORMAT", 16, 16);
}

// So is a CBF image, read through the CBF library.
TEST_F(GuiInput, ACbfImageCutToTheArraysIsWarnedOfInTheSharedBox) {
  {
    IMAGE_RECORD source = make_record(24, 20, false);
    for (float& v : source.data) v = 3.0f;
    input(path("big.cbf") + "\n");
    int32_t rc = -9;
    int32_t s = STATUS_GOOD;
    ConsoleCapture quiet;
    FIO_OUT_CBF(false, 1, source, written_experiment, rc, s);
    ASSERT_EQ(rc, 0);
  }
  expect_cut_warned("big.cbf", "CBF", 24, 20);
}

TEST_F(GuiInput, DetectionThatDecidesNothingIsAFailedInput) {
  // The previous input was a TIFF file; a header without its data file must
  // not be read as one.
  tiff_file(path("c.tif"), 3, 3);
  std::string name = path("c.tif");
  read(FIO_INPUT_NAMED_FILE, name);
  ASSERT_TRUE(data.defined);
  data.title = "after tiff";
  write_text(path("orphan.bin.info"), "header\n");
  name = path("orphan.bin.info");
  read(FIO_INPUT_NAMED_FILE, name);
  ASSERT_EQ(gui.warnings.size(), 1u);
  EXPECT_EQ(gui.warnings[0][0], "WARNING: PROBLEM INPUTTING DATA FROM FILE:");
  EXPECT_EQ(data.title, "after tiff");
  EXPECT_EQ(text_key("#INPUT_FORMAT"), "TIFF");
}

TEST_F(GuiInput, FixedSettingsReplaceTheFilesValuesOncePerInput) {
  native_file(path("w.tvo"), 3, 3);
  int rc = 0;
  IO_SET_LKEYVALUE("OVERRIDE_WAVELENGTH", true, rc, status);
  IO_SET_RKEYVALUE("DEFAULT_WAVELENGTH", 0.5e-10f, rc, status);
  std::string name = path("w.tvo");
  read(FIO_INPUT_NAMED_FILE, name);
  ASSERT_TRUE(data.defined);
  EXPECT_FLOAT_EQ(experiment.wavelength, 0.5e-10f);
  std::size_t notes = 0;
  for (std::size_t p = console.find("NOTE: Over-riding input wavelength"); p != std::string::npos;
       p = console.find("NOTE: Over-riding input wavelength", p + 1))
    ++notes;
  EXPECT_EQ(notes, 1u);
}

TEST_F(GuiInput, AMissingCifBesideTheImageOnlyWarns) {
  native_file(path("d.tvo"), 3, 3);
  options.automatic_input_from_cif = true;
  std::string name = path("d.tvo");
  read(FIO_INPUT_NAMED_FILE, name);
  EXPECT_TRUE(data.defined);
  EXPECT_NE(console.find("WARNING: Problem inputting auxiliary data from\n         " + path("d.cif") + "\n"),
            std::string::npos)
      << console;
}

TEST_F(GuiInput, ABinaryFileIsDescribedInTheForm) {
  // 6 by 4 unsigned 2-byte values in the machine's byte order.
  std::vector<unsigned char> bytes;
  for (int32_t j = 1; j <= 4; ++j)
    for (int32_t i = 1; i <= 6; ++i) {
      const uint16_t v = static_cast<uint16_t>(100 * j + i);
      bytes.push_back(static_cast<unsigned char>(v & 0xFF));
      bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
  write_file(path("raw.bin"), bytes);
  gui.chosen = path("raw.bin");
  std::string name;
  input("X-PIXELS\n6\nY-PIXELS\n4\nO.K.\n");  // the form, answered without a window
  read(FIO_INPUT_SELECTION, name);
  ASSERT_TRUE(data.defined) << console;
  EXPECT_EQ(data.size.x, 6);
  EXPECT_EQ(data.size.y, 4);
  EXPECT_EQ(data.data[data.index(5, 3)], 305.0f);
  EXPECT_EQ(data.overload_value, 65534.5f);
  EXPECT_EQ(text_key("#INPUT_FORMAT"), "BINARY");

  // CANCEL in the form ends the input quietly.
  data.title = "before";
  input("CANCEL\n");
  read(FIO_INPUT_SELECTION, name);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(gui.warnings.empty());
  EXPECT_EQ(data.title, "before");
}

TEST_F(GuiInput, TheHeaderFileProposesTheBinaryDescription) {
  // 5 by 3 signed 4-byte values, described by the header beside them; the
  // form is accepted as proposed.
  IMAGE_RECORD described = make_record(5, 3, false);
  std::vector<unsigned char> bytes;
  for (int32_t k = 0; k < 15; ++k) {
    const int32_t v = -7 * k;
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<unsigned char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF));
  }
  write_file(path("signed.cor"), bytes);
  {
    ConsoleCapture quiet;
    FIO_OUT_HEADERFILE(path("signed.cor"), described, written_experiment, -100.0f, 0.0f, 4, false, true, 20, 1,
                       false, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  gui.chosen = path("signed.cor");
  std::string name;
  input("O.K.\n");
  read(FIO_INPUT_SELECTION, name);
  ASSERT_TRUE(data.defined) << console;
  EXPECT_EQ(data.size.x, 5);
  EXPECT_EQ(data.size.y, 3);
  EXPECT_EQ(data.data[data.index(5, 3)], -98.0f);
  EXPECT_NE(console.find("INFO: '.info' file has been found and will be used for defaults"), std::string::npos);
}

TEST_F(GuiInput, ABadRecordIsRefused) {
  IMAGE_RECORD none;
  std::string name = "x.tvo";
  ConsoleCapture quiet;
  FIO_GUI_INPUT({}, FIO_INPUT_NAMED_FILE, options, name, none, experiment, status);
  EXPECT_EQ(status, FIO_BASE + 1);
}

// The program's own graphics services without a window: the file selection
// reads the name typed at its prompt, as from an input macro.
class TypedGuiInput : public FileioRun {};

TEST_F(TypedGuiInput, NativeTiffAndCbfFilesAreFoundByDetection) {
  IMAGE_RECORD source = make_record(40, 30, false);
  for (int32_t j = 1; j <= 30; ++j)
    for (int32_t i = 1; i <= 40; ++i) source.data[source.index(i, j)] = static_cast<float>(i + 100 * j);
  int32_t status = STATUS_GOOD;
  write_image_in_three_formats(source, status);
  ASSERT_EQ(status, STATUS_GOOD);

  struct Case {
    const char* file;
    const char* format;
  };
  for (const Case& c : {Case{"image.tvo", "TALVO STANDARD FORMAT"}, Case{"image.tif", "TIFF"},
                        Case{"image.cbf", "CBF"}}) {
    SCOPED_TRACE(c.file);
    IMAGE_RECORD data;
    IO_IMAGE_ALLOCATE(64, 64, false, data, status);
    EXPERIMENT_RECORD experiment;
    INPUT_OPTIONS_BLOCK options;
    std::string name;
    input(path(c.file) + "\n");
    ConsoleCapture out;
    FIO_GUI_INPUT({"SELECT FILE TO INPUT"}, FIO_INPUT_SELECTION, options, name, data, experiment, status);
    const std::string text = out.text();
    ASSERT_EQ(status, STATUS_GOOD) << text;
    ASSERT_TRUE(data.defined) << text;
    EXPECT_EQ(name, path(c.file));
    EXPECT_EQ(data.size.x, 40);
    EXPECT_EQ(data.size.y, 30);
    EXPECT_EQ(data.data[data.index(7, 5)], 507.0f);
    int length = 0;
    int rc = 0;
    std::string format;
    IO_INQ_KEYVALUE("#INPUT_FORMAT", length, format, rc, status);
    EXPECT_EQ(format, c.format);
  }
}

}  // namespace
}  // namespace talvo::test::gui_input_test
