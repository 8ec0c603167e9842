/*
 * Checks the Hamamatsu image input by answering its file name prompt from a script and comparing
 * the resulting record, status and console text with known values. Image files come either from a
 * Python script, whose tests are skipped when it cannot run, or from bytes built here for damaged
 * headers. The prompt answers must be queued before the input routine is called, and the status is
 * shared through the fixture, so a case that changes it affects the next one.
 */
#include "fileio/detector/hamamatsu_input.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "fileio_fixture.h"
#include "script_files.h"

namespace talvo::test::hamamatsu_input_test {
namespace {

class HamamatsuInput : public FileioRun {
 protected:
  bool make_files() { return copy_script_files("make_hamamatsu_files.py", dir_); }
  // Queues the name as the only answer and starts file and code at values the input should
  // replace. The name is checked only on success, since failing cases return their code to the
  // caller for comparison.
  int32_t read(const std::string& name, IMAGE_RECORD& data) {
    input(name + "\n");
    std::string file = "default";
    int32_t code = -99;
    FIO_IN_HAMAMATSU(false, file, data, code, status);
    if (code == 0) {
      EXPECT_EQ(file, name);
    }
    return code;
  }
  // The script's value at file row r and column c, both from 0.
  static float value(int32_t r, int32_t c) { return static_cast<float>(r * 16 + c + 1); }
  static float at(const IMAGE_RECORD& d, int32_t x, int32_t y) { return d.data[d.index(x, y)]; }
  // Builds a 256-byte header followed by zeroed pixels. Width and height are 16-bit, low byte
  // first, at offsets 20 and 22: a height of -3 is stored as FD FF, which lets a test write sizes
  // that no real image has.
  static std::vector<unsigned char> plain(int16_t width, int16_t height, std::size_t data_bytes) {
    std::vector<unsigned char> b(256 + data_bytes, 0);
    b[20] = static_cast<unsigned char>(width & 0xFF);
    b[21] = static_cast<unsigned char>((width >> 8) & 0xFF);
    b[22] = static_cast<unsigned char>(height & 0xFF);
    b[23] = static_cast<unsigned char>((height >> 8) & 0xFF);
    return b;
  }
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would go on.
#define NEED_FILES() \
  if (!make_files()) GTEST_SKIP() << "python3 is not available"

// The image is turned through 180 degrees: file row 1 becomes the last row,
// file column 1 the last column.
TEST_F(HamamatsuInput, LayoutsAndPixelWidths) {
  NEED_FILES();
  const struct {
    const char* file;
    int32_t width, height;
    const char* lines;
  } cases[] = {
      {"im_two_byte.img", 4, 2,
       "INFO: Image X-offset =     7\nINFO: Image Y-offset =    -3\nINFO: Size of image =     4 *     2\n"
       "INFO: Number of bits per pixel =    16\n"},
      {"im_one_byte.img", 22, 3, "INFO: Number of bits per pixel =     8\n"},
      {"plain.img", 5, 3,
       "INFO: Image X-offset =    11\nINFO: Image Y-offset =    12\nINFO: Size of image =     5 *     3\n"
       "INFO: Number of bits per pixel =    12\n"},
  };
  for (const auto& c : cases) {
    // 24 by 4 is larger than every image in the table, so element (24, 4) lies outside each of
    // them and must keep its old value.
    IMAGE_RECORD data = make_record(24, 4, true);
    data.defined = false;
    const float outside = at(data, 24, 4);
    std::string text;
    int32_t code = -99;
    {
      ConsoleCapture console;
      code = read(path(c.file), data);
      text = console.text();
    }
    ASSERT_EQ(code, 0) << c.file;
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_NE(text.find(c.lines), std::string::npos) << c.file << "\n" << text;
    EXPECT_EQ(data.size.x, c.width);
    EXPECT_EQ(data.size.y, c.height);
    const std::string name = c.file;
    for (int32_t r = 0; r < c.height; ++r)
      for (int32_t col = 0; col < c.width; ++col) {
        float expected = value(r, col);
        // These three pixels differ from the formula to catch decoding slips: 256 would read as 1
        // with its bytes swapped, while 65535 and 255 would both read as -1 if taken as signed.
        if (name == "im_two_byte.img" && r == 0 && col == 1) expected = 256.0f;
        if (name == "im_two_byte.img" && r == 1 && col == 3) expected = 65535.0f;
        if (name == "im_one_byte.img" && r == 1 && col == 2) expected = 255.0f;
        // Record coordinates count from 1. In the 4 by 2 image, file row 0, column 0 lands at (4,
        // 2), and row 1, column 3 at (1, 1).
        EXPECT_EQ(at(data, c.width - col, c.height - r), expected) << name << " " << r << " " << col;
      }
    EXPECT_EQ(at(data, 24, 4), outside);
    EXPECT_EQ(data.variances[data.index(1, 1)], at(data, 1, 1));
    EXPECT_EQ(data.overload_value, 65534.5f);
    EXPECT_EQ(data.title, path(c.file));
    EXPECT_EQ(data.x_axis_label, "Columns");
    EXPECT_EQ(data.z_axis_label, "Intensity");
    EXPECT_EQ(data.XAXIS[0], 0.5f);
    EXPECT_FALSE(data.defined);
  }
}

// A larger image: the warnings, and the block that fits of the turned image.
TEST_F(HamamatsuInput, ALargerImageIsCut) {
  NEED_FILES();
  IMAGE_RECORD data = make_record(3, 2, false);
  ConsoleCapture console;
  ASSERT_EQ(read(path("plain.img"), data), 0);
  EXPECT_EQ(data.size.x, 3);
  EXPECT_EQ(data.size.y, 2);
  // The cut is made after the turn, so the file's last columns and rows survive. In the 5 by 3
  // image (1, 1) is file row 2, column 4, value 37, and (3, 2) is row 1, column 2, value 19.
  EXPECT_EQ(at(data, 1, 1), value(2, 4));
  EXPECT_EQ(at(data, 3, 2), value(1, 2));
  const std::string text = console.text();
  EXPECT_NE(text.find("WARNING: The image width has more pixels than the current program array\n"
                      "         X-dimension; only part of the image will be input"),
            std::string::npos);
  EXPECT_NE(text.find("WARNING: The image height has more pixels than the current program array\n"
                      "         Y-dimension; only part of the image will be input"),
            std::string::npos);
  // and how to enlarge the arrays to input all of it.
  EXPECT_NE(text.find("To input all of it, enlarge the arrays: start the program"), std::string::npos) << text;
}

TEST_F(HamamatsuInput, DamagedFilesLeaveTheRecordAsItWas) {
  std::vector<unsigned char> im_negative_comment(128, 0);
  im_negative_comment[0] = 'I';
  im_negative_comment[1] = 'M';
  im_negative_comment[2] = 0x00;
  im_negative_comment[3] = 0x80;  // comment length -32768
  im_negative_comment[4] = 2;
  im_negative_comment[6] = 2;
  im_negative_comment[12] = 2;
  // The sizes sit on the edges: 5 by 3 pixels of two bytes need 30 bytes and the file has 29,
  // while 32767 by 32767 claims about 2 GB with 64 bytes present. The negative comment length is
  // expected to be accepted with code 0.
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    int32_t code;
    const char* message;
  } cases[] = {
      {"empty", {}, 5, ""},
      {"100 bytes", std::vector<unsigned char>(100, 0), 5, ""},
      {"pixels cut short", plain(5, 3, 29), 5, "shorter than its header says"},
      {"huge size", plain(32767, 32767, 64), 5, "shorter than its header says"},
      {"zero width", plain(0, 3, 64), 5, "image size in the file header is not valid"},
      {"negative height", plain(4, -3, 64), 5, "image size in the file header is not valid"},
      {"negative comment", im_negative_comment, 0, ""},
  };
  for (const auto& c : cases) {
    write_file(path("bad.img"), c.bytes);
    IMAGE_RECORD data = make_record(6, 5, true);
    data.title = "old";
    // Taken after the title is set, so it holds the exact state a refused file must leave behind.
    const IMAGE_RECORD before = data;
    std::string text;
    int32_t code = -99;
    {
      ConsoleCapture console;
      code = read(path("bad.img"), data);
      text = console.text();
    }
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(status, STATUS_GOOD) << c.what;
    // The expectations above do not stop the loop, so a bad status is reset here to keep it out of
    // the next case.
    status = STATUS_GOOD;
    EXPECT_NE(text.find(c.message), std::string::npos) << c.what << "\n" << text;
    // A successful input replaces the record, so only refused files are compared with the copy.
    if (c.code == 0) continue;
    EXPECT_EQ(data.data, before.data) << c.what;
    EXPECT_EQ(data.variances, before.variances) << c.what;
    EXPECT_EQ(data.size.x, before.size.x) << c.what;
    EXPECT_EQ(data.title, "old") << c.what;
    EXPECT_EQ(data.overload_value, before.overload_value) << c.what;
  }
}

// A name that cannot be opened is asked again; an escape ends the input.
TEST_F(HamamatsuInput, NamesAreAskedAgain) {
  NEED_FILES();
  // Both answers are queued at once and the routine is called directly, because read() queues one
  // name and expects that same name back.
  input(path("missing.img") + "\n" + path("plain.img") + "\n");
  IMAGE_RECORD data = make_record(6, 4, false);
  std::string file;
  int32_t code = -99;
  ConsoleCapture console;
  FIO_IN_HAMAMATSU(false, file, data, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(file, path("plain.img"));
  EXPECT_NE(console.text().find("WARNING: Error in opening file, Please retype name"), std::string::npos);
  // With no answer left to read, the prompt ends as a user escape, which is reported through
  // status.
  input("");
  FIO_IN_HAMAMATSU(false, file, data, code, status);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
}

}  // namespace
}  // namespace talvo::test::hamamatsu_input_test
