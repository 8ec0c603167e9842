/*
 * Drives the input and output dialogues from end to end: answers are queued as if typed, the
 * console text is captured, and that text is checked together with the image record, the status
 * and the stored key values. The tests of the dialogues go through two fixture helpers, while the
 * override and graphical entry points are called directly. The helpers share the fixture's status,
 * so a test that runs into the end of its answers sets it back to STATUS_GOOD before it goes on.
 * The last chosen format and the switches live outside the records, so later steps of a test can
 * depend on the calls before them.
 */
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/io_state.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/commands/input_command.h"
#include "fileio/commands/output_command.h"
#include "fileio/commands/override_input.h"
#include "support/chosen_file.h"
#include "fileio_fixture.h"
#include "macro/macro_files.h"
#include "records/input_options.h"

namespace talvo::test::commands_test {
namespace {

class Commands : public FileioRun {
 protected:
  // Queues the answers, runs one input dialogue and returns all it printed. The record, the
  // experiment and file_name are changed in place, and the outcome is left in the fixture's
  // status, which the caller has to check or reset. When the answers run out, the next question
  // ends in STATUS_USER_ESCAPE.
  std::string run_input(const std::string& answers, IMAGE_RECORD& data, EXPERIMENT_RECORD& ex,
                        std::string& file_name) {
    input(answers);
    ConsoleCapture out;
    FIO_INPUT(INPUT_OPTIONS_BLOCK{}, file_name, data, ex, status);
    return out.text();
  }
  std::string run_output(const std::string& answers, const IMAGE_RECORD& data, const EXPERIMENT_RECORD& ex) {
    input(answers);
    ConsoleCapture out;
    FIO_OUTPUT("data.img", data, ex, status);
    return out.text();
  }
  // Uses a status of its own, so that asking for an absent key can't disturb the fixture's status.
  // A nonzero return code becomes "<missing>", which lets a test compare presence and value in one
  // expectation.
  static std::string key(const std::string& name) {
    std::string value;
    int length = 0;
    int rc = 0;
    int32_t s = STATUS_GOOD;
    IO_INQ_KEYVALUE(name, length, value, rc, s);
    return rc == 0 ? value : "<missing>";
  }
};

TEST_F(Commands, OutputThenInputGivesTheSameDataWithTheFullRegion) {
  IMAGE_RECORD r = make_record(23, 17, true);
  // Only this region is written: columns 3 to 20 and rows 2 to 15, so the file holds 20 - 3 + 1 =
  // 18 by 15 - 2 + 1 = 14 pixels.
  r.roi = {3, 2, 20, 15};
  r.title = "sample 1";
  EXPERIMENT_RECORD ex;
  ex.x_pixel_size = 5.0e-5f;
  ex.y_pixel_size = 6.0e-5f;
  std::string name = path("out.tvo");
  run_output("TALVO\n" + name + "\n", r, ex);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(std::filesystem::exists(name));

  // The receiving record is larger than the file's image and starts with a region of 25 to 30,
  // wholly outside 18 by 14, so the checks below fail unless both size and region are replaced.
  IMAGE_RECORD back = make_record(30, 30, true);
  back.roi = {25, 25, 30, 30};
  back.defined = false;
  EXPERIMENT_RECORD ex_back;
  std::string file_name = "previous.tvo";
  run_input("TALVO STANDARD FORMAT\n" + name + "\n", back, ex_back, file_name);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(back.defined);
  EXPECT_EQ(file_name, name);
  EXPECT_EQ(back.size.x, 18);
  EXPECT_EQ(back.size.y, 14);
  EXPECT_EQ(back.roi.x_start, 1);
  EXPECT_EQ(back.roi.y_start, 1);
  EXPECT_EQ(back.roi.x_end, 18);
  EXPECT_EQ(back.roi.y_end, 14);
  for (int32_t y = 1; y <= 14; ++y)
    for (int32_t x = 1; x <= 18; ++x) {
      // Indices start at 1, so pixel (1, 1) read back is pixel (3, 2) of the source, hence the
      // offsets of 2 and 1.
      EXPECT_EQ(back.data[back.index(x, y)], r.data[r.index(x + 2, y + 1)]);
      EXPECT_EQ(back.variances[back.index(x, y)], r.variances[r.index(x + 2, y + 1)]);
    }
  EXPECT_EQ(back.title, "sample 1");
  EXPECT_EQ(ex_back.x_pixel_size, 5.0e-5f);
  EXPECT_EQ(key("#INPUT_FORMAT"), "TALVO STANDARD FORMAT");
  EXPECT_EQ(key("DEFAULT_OUTPUT_DIRECTORY"), dir_.string() + "/");
  float size = 0.0f;
  int rc = 0;
  IO_INQ_RKEYVALUE("Y_PIXEL_SIZE", size, rc, status);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(size, 6.0e-5f);
}

TEST_F(Commands, FirstInputOffersTheDefaultOfTheArrayWidthThenTheLastChoice) {
  struct Case {
    int32_t x, y;
    const char* choice;
  };
  const Case cases[] = {{512, 2, "GAS 2-D DETECTOR (MIRN)"},
                        {2048, 1, "FUJI BAS-2000"},
                        {1000, 1, "1-D ASCII FREE FORMAT"},
                        {7, 5, "TALVO STANDARD FORMAT"}};
  for (const Case& c : cases) {
    // Forgets the choice remembered so far, so that each case is a first input and the default
    // depends on the array size alone.
    fileio_state_reset_for_tests();
    IMAGE_RECORD r = make_record(c.x, c.y, false);
    EXPERIMENT_RECORD ex;
    std::string file_name;
    // With no answers the dialogue prints its question, default in brackets, and then escapes at
    // the end of input.
    std::string out = run_input("", r, ex, file_name);
    EXPECT_NE(out.find(std::string("[") + c.choice + "]"), std::string::npos) << out;
    EXPECT_EQ(status, STATUS_USER_ESCAPE);
    EXPECT_FALSE(r.defined);
    status = STATUS_GOOD;
  }
  // "?" lists the choices and asks again with the same default; the choice
  // made becomes the next default.
  io_state().PAGER_ON = false;
  IMAGE_RECORD r = make_record(7, 5, false);
  EXPERIMENT_RECORD ex;
  std::string file_name;
  std::string out = run_input("?\nPMC\n", r, ex, file_name);
  std::size_t list = out.find("?: List of available formats and commands\n");
  EXPECT_NE(list, std::string::npos);
  EXPECT_NE(out.find("WESS FORMAT: Simple byte format\n"), std::string::npos);
  // The first prompt must come before the list and the last one after it. Had the question been
  // asked only once, both searches would find the same place and one of the two checks would fail.
  EXPECT_LT(out.find("[TALVO STANDARD FORMAT]"), list);
  EXPECT_GT(out.rfind("[TALVO STANDARD FORMAT]"), list);
  EXPECT_NE(out.find("WARNING: Format support removed\n"), std::string::npos);
  EXPECT_EQ(status, STATUS_GOOD);
  // PMC was only warned about and read nothing, yet it is still remembered as the next default.
  out = run_input("", r, ex, file_name);
  EXPECT_NE(out.find("[PMC FORMAT]"), std::string::npos);
}

TEST_F(Commands, InputsThatReadNothingLeaveTheDataUndefined) {
  struct Case {
    std::string answer;
    const char* message;
  };
  write_text(path("text.cdd"), "not compressed data\n");
  const Case cases[] = {
      {"COMPRESSED\n" + path("text.cdd"), "WARNING: The file is not a \"Compressed Diffraction Data\" file\n"},
      {"HELP", "                       END OF FILE INPUT HELP TEXT\n"},
      {"WESS", "WARNING: Format not supported\n"},
  };
  for (const Case& c : cases) {
    IMAGE_RECORD r = make_record(7, 5, false);
    r.title = "old";
    EXPERIMENT_RECORD ex;
    std::string file_name = "old.tvo";
    std::string out = run_input(c.answer + "\n", r, ex, file_name);
    EXPECT_NE(out.find(c.message), std::string::npos) << c.answer << ": " << out;
    EXPECT_FALSE(r.defined) << c.answer;
    EXPECT_EQ(r.title, "old");
    EXPECT_EQ(status, STATUS_GOOD);
    // The format key is set by a successful input only, as the round trip test shows for the other
    // case.
    EXPECT_EQ(key("#INPUT_FORMAT"), "<missing>");
  }
  // "MAR RESEARCH FORMAT" says which reader it uses, then asks for its file;
  // at the end of input the escape leaves the data as they were.
  {
    IMAGE_RECORD r = make_record(7, 5, false);
    r.title = "old";
    EXPERIMENT_RECORD ex;
    std::string file_name = "old.tvo";
    std::string out = run_input("MAR RESEARCH\n", r, ex, file_name);
    EXPECT_NE(out.find("NOTE: USING NEW INPUT CODE\n"), std::string::npos) << out;
    EXPECT_FALSE(r.defined);
    EXPECT_EQ(r.title, "old");
    EXPECT_EQ(file_name, "old.tvo");
    status = STATUS_GOOD;
  }
  // The long note of the MDF sub-set format is shown once in a run.
  IMAGE_RECORD r = make_record(7, 5, false);
  EXPERIMENT_RECORD ex;
  std::string file_name;
  std::string first = run_input("VASKO\n", r, ex, file_name);
  std::string second = run_input("MIRN\n", r, ex, file_name);
  EXPECT_NE(first.find("INFO: imgCIF/CBF is a format developed with support of the IUCr,"), std::string::npos);
  EXPECT_EQ(second.find("INFO: imgCIF/CBF"), std::string::npos);
  status = STATUS_GOOD;  // the reader's file question met the end of input

  // A default-constructed record, unlike those from make_record, ends in an error status and not
  // just a warning.
  IMAGE_RECORD none;
  run_input("TALVO\n", none, ex, file_name);
  EXPECT_EQ(status, TVO_BASE + 1);
}

TEST_F(Commands, DamagedFileThroughInputLeavesDataUndefinedAndUnrenamed) {
  std::string name = path("junk.tvo");
  write_file(name, std::vector<unsigned char>(3000, 'j'));
  IMAGE_RECORD r = make_record(7, 5, false);
  r.title = "good data";
  // Taken before the call so that the whole array can be compared: a failed read clears the
  // defined flag but leaves pixels and title alone.
  const image_array<float> before = r.data;
  EXPERIMENT_RECORD ex;
  std::string file_name = "good.tvo";
  std::string out = run_input("TALVO\n" + name + "\n", r, ex, file_name);
  EXPECT_NE(out.find("WARNING: Data array not found\n"), std::string::npos);
  EXPECT_FALSE(r.defined);
  EXPECT_EQ(r.title, "good data");
  EXPECT_EQ(r.data, before);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Commands, FailedInputEndsARunningMacroAndSequence) {
  std::string macro = path("in.mac");
  {
    // The inner block closes the stream, so the macro's text is on disk before the macro is
    // opened.
    std::ofstream m(macro);
    m << "TALVO STANDARD FORMAT\n" << path("missing.tvo") << "\nNEXT LINE\n";
  }
  IO_OPEN_INMACRO(false, macro, status);
  ASSERT_EQ(status, STATUS_GOOD);
  io_state().SEQUENCE_MODE = true;
  IMAGE_RECORD r = make_record(7, 5, false);
  EXPERIMENT_RECORD ex;
  std::string file_name;
  // No typed answers are needed, as the format and the file name come from the macro. Its third
  // line is still unread when the missing file ends it.
  std::string out = run_input("", r, ex, file_name);
  const std::string frame = "WARNING---WARNING---WARNING---WARNING---WARNING---WARNING---WARNING--WARNING\n";
  // The expected text fixes the order too: the open error, then the framed macro message, then the
  // framed sequence message.
  EXPECT_NE(out.find("WARNING: Error in opening file\n" + frame + " \nWARNING: File input failed during a macro. "
                     "Macro automatically terminated.\n \n" + frame + frame +
                     " \nWARNING: File input failed during a sequence. Sequence terminated.\n \n" + frame),
            std::string::npos)
      << out;
  EXPECT_FALSE(io_state().INPUT_MACRO);
  EXPECT_FALSE(io_state().SEQUENCE_MODE);
  EXPECT_FALSE(r.defined);
}

TEST_F(Commands, OutputRemembersItsChoiceAndSwitches) {
  IMAGE_RECORD r = make_record(7, 5, false);
  EXPERIMENT_RECORD ex;
  std::string out = run_output("", r, ex);
  EXPECT_NE(out.find("[TALVO STANDARD FORMAT]"), std::string::npos);
  status = STATUS_GOOD;
  out = run_output("HUFFMAN\n", r, ex);
  EXPECT_NE(out.find("WARNING: THIS IS ONLY FOR TEST PURPOSES\n"), std::string::npos) << out;
  // The writer's own question met the end of the input.
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  status = STATUS_GOOD;
  // HUFFMAN is offered although its writer was escaped from, so the choice is remembered without a
  // completed output.
  out = run_output("", r, ex);
  EXPECT_NE(out.find("[HUFFMAN]"), std::string::npos);
  status = STATUS_GOOD;
  run_output("NO HEADER FILES\n", r, ex);
  EXPECT_FALSE(fileio_state().header_files);
  run_output("HEADER FILES\n", r, ex);
  EXPECT_TRUE(fileio_state().header_files);
  out = run_output("CBF\n", r, ex);
  EXPECT_NE(out.find("WARNING: NOT PRESENTLY AVAILABLE\n"), std::string::npos);
  EXPECT_EQ(status, STATUS_GOOD);

  // The record has 5 rows, so a region ending at row 6 is out of range. The status is then
  // FIO_BASE + 6 and not the escape that empty answers gave before.
  r.roi.y_end = 6;
  run_output("", r, ex);
  EXPECT_EQ(status, FIO_BASE + 6);
}

TEST_F(Commands, FixedSettingsOverrideTheFilesValuesButNotTheirFlags) {
  int rc = 0;
  IO_SET_LKEYVALUE("OVERRIDE_WAVELENGTH", true, rc, status);
  IO_SET_RKEYVALUE("DEFAULT_WAVELENGTH", 1.5e-10f, rc, status);
  // The distance has a default but its switch is off, so the file's 0.1 must survive and no note
  // is printed for it.
  IO_SET_LKEYVALUE("OVERRIDE_DISTANCE", false, rc, status);
  IO_SET_RKEYVALUE("DEFAULT_DETECTOR_DISTANCE", 0.5f, rc, status);
  IO_SET_LKEYVALUE("OVERRIDE_PIXEL_SIZES", true, rc, status);
  // Three characters that don't form a number: the X size keeps its value, while the Y size of the
  // same switch is still replaced.
  IO_SET_KEYVALUE("DEFAULT_X_PIXEL_SIZE", 3, "abc", rc, status);
  IO_SET_RKEYVALUE("DEFAULT_Y_PIXEL_SIZE", 2.0e-4f, rc, status);
  EXPERIMENT_RECORD ex;
  ex.wavelength = 1.0e-10f;
  ex.sample_distance = 0.1f;
  ex.x_pixel_size = 1.0e-4f;
  ConsoleCapture out;
  FIO_OVERRIDE_INPUT(ex, status);
  EXPECT_EQ(out.text(), "NOTE: Over-riding input wavelength\nNOTE: Over-riding input pixel sizes\n");
  EXPECT_EQ(ex.wavelength, 1.5e-10f);
  EXPECT_FALSE(ex.wavelength_defined);
  EXPECT_EQ(ex.sample_distance, 0.1f);
  EXPECT_EQ(ex.x_pixel_size, 1.0e-4f) << "a setting that is no number";
  EXPECT_EQ(ex.y_pixel_size, 2.0e-4f);
}

// A 1-D free-format file becomes the first row with its abscissas; the Y
// axis, the variances and the values beyond the points stay as they were.
TEST_F(Commands, FreeFormatColumnsBecomeTheFirstRow) {
  const std::string file = path("scan.txt");
  write_text(file, "1.5 5\n2.5 6\n3.5 7\n");
  IMAGE_RECORD r = make_record(6, 2, true);
  r.YAXIS = {10.0f, 20.0f};
  r.image_type = 3;
  const IMAGE_RECORD before = r;
  EXPERIMENT_RECORD ex;
  std::string file_name;
  // Format, no lines or characters to ignore, all points, columns 1 and 2.
  const std::string out = run_input("1-D ASCII FREE FORMAT\n" + file + "\n\n0\n0\n0\n1\n2\n", r, ex, file_name);
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_TRUE(r.defined);
  EXPECT_EQ(r.size.x, 3);
  EXPECT_EQ(r.size.y, 1);
  // Runs over all 6 columns of the array, not just the 3 of the new size: columns 1 to 3 of the
  // first row hold 5, 6 and 7, and the rest must be unchanged.
  for (int32_t x = 1; x <= 6; ++x) {
    EXPECT_EQ(r.data[r.index(x, 1)], x <= 3 ? static_cast<float>(x + 4) : before.data[r.index(x, 1)]) << x;
    EXPECT_EQ(r.data[r.index(x, 2)], before.data[r.index(x, 2)]) << x;
  }
  EXPECT_EQ(r.XAXIS[0], 1.5f);
  EXPECT_EQ(r.XAXIS[2], 3.5f);
  EXPECT_EQ(r.XAXIS[3], before.XAXIS[3]);
  EXPECT_EQ(r.YAXIS, before.YAXIS);
  EXPECT_EQ(r.variances, before.variances);
  EXPECT_EQ(r.title, file);
  EXPECT_EQ(r.x_axis_label, "X-axis");
  EXPECT_EQ(r.y_axis_label, " ");
  EXPECT_EQ(r.z_axis_label, "Intensity");
  EXPECT_EQ(r.overload_value, 1.7e38f);
  EXPECT_EQ(r.image_type, 3);
  EXPECT_EQ(r.roi.x_end, 3);
  EXPECT_EQ(r.roi.y_end, 1);
}

TEST_F(Commands, GraphicalDispatchMatchesNamesInAnyCase) {
  IMAGE_RECORD r = make_record(7, 5, false);
  EXPERIMENT_RECORD ex;
  std::string output_name;
  // A value that no check expects, so the 0 at the end must have been written by a call.
  int32_t result = -9;
  // The file selection is cancelled after a "NO" to the offered name.
  ChosenFile cancelled("", false);
  ConsoleCapture out;
  FIO_GUI_OUT("data.img", "NO SUCH FORMAT", false, r, ex, output_name, result, status);
  EXPECT_TRUE(cancelled.question.empty());
  FIO_GUI_OUT("data.img", "Tiff Floats", false, r, ex, output_name, result, status);
  // The capture spans both calls, so an exact match also shows that the unknown format printed
  // nothing.
  EXPECT_EQ(out.text(),
            "NOTE: Support for floating point image data is not part of \"baseline\n"
            "      TIFF\", many programs may input this data incorrectly !\n");
  // The offered name is the given one with its ending changed for the format: data.img becomes
  // data.tif.
  EXPECT_EQ(cancelled.question, std::vector<std::string>{"USE:  data.tif"});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(status, STATUS_GOOD);
}

}  // namespace
}  // namespace talvo::test::commands_test
