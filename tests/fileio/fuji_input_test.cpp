/*
 * Drives FIO_IN_BAS2000 from scripted console answers and checks the pixels, axes, pixel sizes,
 * messages and return code it gives back. The fixture queues the answers, runs the reader while
 * the console is captured, and hands the text to the test, so one call shows both the dialogue and
 * the data. Good scans come from a Python script, and without python3 those tests are skipped;
 * unusable headers and data files are written by the last test itself. Unusable input shows in the
 * return code, while the fixture's status stays good.
 */
#include "fileio/detector/fuji_input.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fileio_fixture.h"
#include "script_files.h"

namespace talvo::test::fuji_input_test {
namespace {

class FujiInput : public FileioRun {
 protected:
  bool make_files() { return copy_script_files("make_fuji_files.py", dir_); }
  // Reads with the given console answers; the console text comes back.
  std::string read(const std::string& answers, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& code) {
    // The answers must be queued before the reader runs, as it takes them from the console input.
    // The code starts at -99, which no test expects, so a reader that forgot to set it would be
    // noticed.
    input(answers);
    std::string name = "default.inf";
    code = -99;
    ConsoleCapture console;
    FIO_IN_BAS2000(false, name, data, experiment, code, status);
    return console.text();
  }
  // Coordinates count from 1, as in the loops below that pass i + 1.
  static float at(const IMAGE_RECORD& d, int32_t x, int32_t y) { return d.data[d.index(x, y)]; }
  static void text_file(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // reader opens the file.
    std::ofstream(name) << text;
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// This is a macro because GTEST_SKIP returns only from the function it stands in; from a helper
// function the test body would carry on without its files.
#define NEED_FILES() \
  if (!make_files()) GTEST_SKIP() << "python3 is not available"

// 8-bit pixels linearised, in the file's order, with the header's pixel
// sizes.
TEST_F(FujiInput, ReadsAndLinearisesEightBitScans) {
  NEED_FILES();
  IMAGE_RECORD data = make_record(5, 3, true);
  // The record is 5 columns wide and the scan 4, so column 5 must still hold this value after the
  // read.
  const float outside = at(data, 5, 1);
  EXPERIMENT_RECORD experiment;
  int32_t code = 0;
  const std::string text = read(path("scan8.inf") + "\n", data, experiment, code);
  ASSERT_EQ(code, 0) << text;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(text, "INFO: Full image size =         4 *         2 pixels\nINFO: Inputting data from file\n"
                        "INFO: Linearising data"))
      << text;
  EXPECT_EQ(data.size.x, 4);
  EXPECT_EQ(data.size.y, 2);
  // The values follow 100 * 10^((p / 256 - 0.5) * 4). Pixel values of 0, 64, 128 and 255 give
  // exponents -2, -1, 0 and 1.984375, hence 1, 10, 100 and about 9646.6. The tolerance below is
  // relative, since they span four decades.
  const float expected[] = {1.0f, 10.0f, 100.0f, 9646.6f};
  for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(at(data, i + 1, 1), expected[i], expected[i] * 1e-5f) << i;
  EXPECT_NEAR(at(data, 1, 2), 100.0f * std::pow(10.0f, (1.0f / 256.0f - 0.5f) * 4.0f), 1e-5f);
  EXPECT_EQ(at(data, 5, 1), outside);
  // The variance of a linearised pixel is the linearised value itself.
  EXPECT_EQ(data.variances[data.index(3, 1)], at(data, 3, 1));
  EXPECT_FLOAT_EQ(experiment.x_pixel_size, 1.0e-4f);
  EXPECT_FLOAT_EQ(experiment.y_pixel_size, 5.0e-5f);
  EXPECT_EQ(data.title, "scan8.inf");
  // Axis positions are pixel centres: the second row, at index 1 of the axis array, lies at 1.5.
  EXPECT_EQ(data.YAXIS[1], 1.5f);
  EXPECT_EQ(data.y_axis_label, "Rows");
}

// Two-byte pixels, most significant byte first; an upper-case data file is
// found without a question; a pixel size that is not a number takes 100
// micrometres; values beyond the stated bits take the highest entry.
TEST_F(FujiInput, TwoBytePixelsAndHeaderDetails) {
  NEED_FILES();
  IMAGE_RECORD data = make_record(3, 1, false);
  EXPERIMENT_RECORD experiment;
  int32_t code = 0;
  std::string text = read(path("scan16.inf") + "\n", data, experiment, code);
  ASSERT_EQ(code, 0) << text;
  EXPECT_FALSE(has(text, "BINARY DATA FILE NAME"));
  EXPECT_FLOAT_EQ(at(data, 1, 1), 40.0f);
  // The exponent -2.5 is -0.5 * 5, the lowest point of a scale with a latitude of 5; the 40 above
  // is that scale's midpoint, where the exponent is 0.
  EXPECT_FLOAT_EQ(at(data, 2, 1), 40.0f * std::pow(10.0f, -2.5f));

  // The first read used this same record, so a value no header gives is put in; finding 1.0e-4
  // afterwards proves that the second read set the default.
  experiment.x_pixel_size = 7.0f;
  text = read(path("scan12.inf") + "\n", data, experiment, code);
  ASSERT_EQ(code, 0) << text;
  EXPECT_TRUE(has(text, "WARNING: X pixel size not properly defined"));
  EXPECT_FLOAT_EQ(experiment.x_pixel_size, 1.0e-4f);
  EXPECT_EQ(data.size.x, 2);
  // The exponent -1.75 is (256 / 4096 - 0.5) * 4. The value 256 has the bytes 1 and 0; taken in
  // the wrong order they would give 1, and an exponent close to -2.
  EXPECT_NEAR(at(data, 1, 1), 100.0f * std::pow(10.0f, -1.75f), 1e-4f);
  // 4095 is the highest entry of a 12-bit table, giving about 9977.5, so the absolute tolerance is
  // wider here.
  EXPECT_NEAR(at(data, 2, 1), 100.0f * std::pow(10.0f, (4095.0f / 4096.0f - 0.5f) * 4.0f), 1e-1f);
}

TEST_F(FujiInput, ALargerImageIsCut) {
  NEED_FILES();
  IMAGE_RECORD data = make_record(3, 1, false);
  EXPERIMENT_RECORD experiment;
  int32_t code = 0;
  const std::string text = read(path("scan8.inf") + "\n", data, experiment, code);
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(has(text, "WARNING: The image is bigger than the presently defined program arrays\n"
                        "         only a part of the image will be input."));
  // and how to enlarge the arrays to input all of it.
  EXPECT_TRUE(has(text, "To input all of it, enlarge the arrays: start the program")) << text;
  EXPECT_EQ(data.size.x, 3);
  EXPECT_EQ(data.size.y, 1);
  // The third pixel of the file's first row is still the third here, so cutting drops the end of
  // the row without shifting what is kept.
  EXPECT_FLOAT_EQ(at(data, 3, 1), 100.0f);
}

// Unusable headers and data files: the message, a non-zero code with a good
// status, and the data and pixel sizes as they were.
TEST_F(FujiInput, FailuresLeaveTheRecordsAsTheyWere) {
  NEED_FILES();
  // Five header lines shared by the cases. The lines each case adds are, in order, the bits, the
  // width, the height, the sensitivity and the latitude, so each bad case spoils or omits one of
  // them.
  const std::string lines = "a\nb\nc\n100\n100\n";
  const struct {
    const char* what;
    std::string header;
    std::vector<unsigned char> pixels;  // none written when empty
    std::string answers;
    int32_t code;
    const char* message;
  } cases[] = {
      {"empty header", "", {}, "", 2, "WARNING: Problem reading from .inf file"},
      {"nine lines", lines + "8\n4\n2\n4000\n", {0, 1, 2, 3, 4, 5, 6, 7}, "", 1, "WARNING: Latitude undefined"},
      {"zero sensitivity", lines + "8\n4\n2\n0\n4\n", {0, 1, 2, 3, 4, 5, 6, 7}, "", 1, "WARNING: Sensitivity undefined"},
      {"bits too many", lines + "20\n4\n2\n4000\n4\n", {0, 1, 2, 3, 4, 5, 6, 7}, "", 1,
       "WARNING: Number of bits is not properly defined"},
      {"no width", lines + "8\nfour\n2\n4000\n4\n", {0, 1, 2, 3, 4, 5, 6, 7}, "", 1,
       "WARNING: Number of pixels in X-direction undefined"},
      {"negative height", lines + "8\n4\n-2\n4000\n4\n", {0, 1, 2, 3, 4, 5, 6, 7}, "", 1,
       "WARNING: Number of pixels in Y-direction undefined"},
      {"short data", lines + "8\n4\n2\n4000\n4\n", {0, 1, 2, 3, 4, 5, 6}, "", 5, "shorter than its header says"},
      {"huge size", lines + "16\n2000000000\n2000000000\n4000\n4\n", {0, 1, 2, 3}, "", 5,
       "shorter than its header says"},
      {"no data file, escape", lines + "8\n4\n2\n4000\n4\n", {}, "", 1, "BINARY DATA FILE NAME (.img file)"},
      {"no data file, bad name", lines + "8\n4\n2\n4000\n4\n", {}, "nowhere/x.img\n", 3,
       "WARNING: Error in opening binary file\nWARNING: File open status = "},
  };
  for (const auto& c : cases) {
    // The cases share one file name, so pixels left by the case before would otherwise be found by
    // a case that needs the data file to be absent.
    std::filesystem::remove(path("bad.img"));
    text_file(path("bad.inf"), c.header);
    if (!c.pixels.empty()) write_file(path("bad.img"), c.pixels);
    IMAGE_RECORD data = make_record(4, 2, true);
    data.title = "old";
    const IMAGE_RECORD before = data;
    EXPERIMENT_RECORD experiment;
    experiment.x_pixel_size = 7.0f;
    int32_t code = 0;
    const std::string text = read(path("bad.inf") + "\n" + c.answers, data, experiment, code);
    EXPECT_EQ(code, c.code) << c.what << "\n" << text;
    EXPECT_EQ(status, STATUS_GOOD) << c.what;
    // The check above does not end the test, so the status is put back to keep one failing case
    // from upsetting the next.
    status = STATUS_GOOD;
    EXPECT_TRUE(has(text, c.message)) << c.what << "\n" << text;
    EXPECT_EQ(data.data, before.data) << c.what;
    EXPECT_EQ(data.variances, before.variances) << c.what;
    EXPECT_EQ(data.title, "old") << c.what;
    EXPECT_EQ(experiment.x_pixel_size, 7.0f) << c.what;
  }
}

}  // namespace
}  // namespace talvo::test::fuji_input_test
