/*
 * Checks FIO_IN_GAS2D, which reads a text header and then takes one frame from a binary file whose
 * name is the header's with "hm" added. The fixture queues console answers, captures the dialogue
 * and returns it for comparison with the expected questions and messages. The reader keeps the
 * header name and the frame to propose between calls, so the order of reads within a test matters.
 * The last test writes its own unusable files and checks that the record is left alone.
 */
#include "fileio/detector/gas2d_input.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/text/codecs.h"
#include "fileio_fixture.h"
#include "script_files.h"

namespace talvo::test::gas2d_input_test {
namespace {

class Gas2dInput : public FileioRun {
 protected:
  bool make_files() { return copy_script_files("make_gas2d_files.py", dir_); }
  // Reads with the given console answers; the console text comes back.
  std::string read(const std::string& answers, IMAGE_RECORD& data, int32_t& code) {
    input(answers);
    code = -99;
    ConsoleCapture console;
    FIO_IN_GAS2D(false, "", data, code, status);
    return console.text();
  }
  // Answers for the file swap and sign questions: the defaults, except a
  // "NO" to swapping on a big-endian machine's default being already right.
  static std::string swap_answer() {
    int32_t s = STATUS_GOOD;
    // The test files hold their most significant byte first, so a little-endian machine has to
    // swap and a big-endian one must not. The local status above keeps this query away from the
    // fixture's own.
    return IO_BIG_ENDIAN(s) ? "NO\n" : "YES\n";
  }
  // Frame, row and column can be read off the digits, the last two counting from 0: frame 2 at x =
  // 3, y = 2 holds value(2, 1, 2), or 212. A wrong frame or swapped axes therefore shows at once.
  static float value(int32_t f, int32_t r, int32_t c) { return static_cast<float>(f * 100 + r * 10 + c); }
  static float at(const IMAGE_RECORD& d, int32_t x, int32_t y) { return d.data[d.index(x, y)]; }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

#define NEED_FILES() \
  if (!make_files()) GTEST_SKIP() << "python3 is not available"

// The description after the right marker, frames stepped through on
// successive inputs, unsigned and signed values.
TEST_F(Gas2dInput, FramesOfThirtyTwoBits) {
  NEED_FILES();
  int32_t code = 0;
  for (int32_t frame : {1, 2, 3, 1}) {
    // A new record on each pass means that the step to the next frame comes from what the reader
    // keeps, not from the data. After frame 3 of 3 the proposal returns to 1.
    IMAGE_RECORD data = make_record(4, 3, true);
    // After the header name the answers are for the header record, the frame, the swapping and the
    // sign; the empty ones accept what is proposed.
    const std::string text = read(path("three") + "\n\n\n" + swap_answer() + "\n", data, code);
    ASSERT_EQ(code, 0) << text;
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(data.size.x, 3);
    EXPECT_EQ(data.size.y, 2);
    EXPECT_EQ(at(data, 3, 2), value(frame, 1, 2)) << frame;
    // The largest unsigned 32-bit value, 4294967295, has no exact float and rounds up to
    // 4294967296. Read as signed, the same bits would give -1.
    EXPECT_EQ(at(data, 1, 1), frame == 1 ? 4294967296.0f : value(frame, 0, 0)) << frame;
    EXPECT_EQ(data.variances[data.index(2, 2)], value(frame, 1, 1));
    if (frame == 2) {
      EXPECT_TRUE(has(text, "INFO: The file contains    3 images (frames) of      3 *      2 pixels.\n"
                            "      Each pixel is stored using 32 bits."))
          << text;
      EXPECT_TRUE(has(text, "BINARY \"HM\" FILE HEADER [NO]")) << text;
    }
    // No 32-bit count comes near this value, so no pixel counts as overloaded.
    EXPECT_EQ(data.overload_value, 1.7e38f);
    EXPECT_EQ(data.title, path("three"));
    EXPECT_EQ(data.XAXIS[2], 2.5f);
  }
  // Signed, after a header record (proposed from the file's size).
  IMAGE_RECORD data = make_record(3, 2, false);
  // A file with one frame has no frame question, so there is one empty answer fewer than above;
  // the final YES selects signed values.
  const std::string text = read(path("one") + "\n\n" + swap_answer() + "YES\n", data, code);
  ASSERT_EQ(code, 0) << text;
  EXPECT_TRUE(has(text, "INFO: The file contains one image (frame) of      3 *      2 pixels.")) << text;
  EXPECT_TRUE(has(text, "BINARY \"HM\" FILE HEADER [YES]")) << text;
  EXPECT_EQ(at(data, 1, 1), -7.0f);
  EXPECT_EQ(at(data, 2, 2), value(1, 1, 1));
}

// Sixteen bits, a section line on line 2, the kept header name as default.
TEST_F(Gas2dInput, SixteenBitsAndDefaults) {
  NEED_FILES();
  IMAGE_RECORD data = make_record(2, 2, false);
  int32_t code = 0;
  std::string text = read(path("short") + "\n\n" + swap_answer() + "\n", data, code);
  ASSERT_EQ(code, 0) << text;
  EXPECT_TRUE(has(text, "[tubu129]")) << text;
  EXPECT_EQ(at(data, 1, 1), 65535.0f);
  EXPECT_EQ(at(data, 2, 2), value(1, 1, 1));
  // The leading empty answer takes the header name kept from the read before, so this read must
  // come second. With YES for signed values the bits that gave 65535 now give -1.
  text = read("\n\n" + swap_answer() + "YES\n", data, code);
  ASSERT_EQ(code, 0) << text;
  EXPECT_EQ(at(data, 1, 1), -1.0f);
  EXPECT_EQ(data.title, path("short"));
}

// Headers and data files that cannot be used: return code 1, the record
// as it was.
TEST_F(Gas2dInput, FailuresLeaveTheRecordAsItWas) {
  NEED_FILES();
  const std::string more = swap_answer() + "\n";
  const struct {
    const char* what;
    std::string header;
    std::vector<unsigned char> data;
    std::string answers;
    const char* message;
  } cases[] = {
      {"no section", "-1\nx\n4\n", {}, "", "WARNING: End of file found, before image header section. No data input"},
      {"section too close", "-1\n3\n32\n1\n1\n1\n", {}, "",
       "WARNING: End of file found, before image header section. No data input"},
      {"values missing", "-1\nx\n3\n32\n2\n", {}, "", "WARNING: Bad input, before image header section. No data input"},
      {"too big", "-1\nx\n3\n32\n9\n2\n1\n", {}, "", "WARNING: The program arrays are not big enough to input an image."},
      {"eight bits", "-1\nx\n3\n8\n2\n2\n1\n", {}, "", "WARNING: Unknown number of bits per pixel (data length)"},
      {"no data file", "-1\nx\n3\n32\n2\n2\n1\n", {}, "\n" + more, "WARNING: Error in opening histogram memory file"},
      {"short data", "-1\nx\n3\n32\n2\n2\n1\n", std::vector<unsigned char>(15, 1), "\n" + more,
       "shorter than its header says"},
      {"huge frame count", "-1\nx\n3\n32\n2\n2\n200000\n", std::vector<unsigned char>(16, 1),
       "\n199999\n" + more, "shorter than its header says"},
  };
  for (const auto& c : cases) {
    std::ofstream(path("bad")) << c.header;
    // The data file of the case before must go, or the case without one would read it.
    std::filesystem::remove(path("badhm"));
    if (!c.data.empty()) write_file(path("badhm"), c.data);
    IMAGE_RECORD data = make_record(4, 3, true);
    data.title = "old";
    // A full copy taken before the read, against which the pixels are compared afterwards.
    const IMAGE_RECORD before = data;
    int32_t code = 0;
    const std::string text = read(path("bad") + "\n" + c.answers, data, code);
    EXPECT_EQ(code, 1) << c.what << "\n" << text;
    EXPECT_EQ(status, STATUS_GOOD) << c.what;
    status = STATUS_GOOD;
    EXPECT_TRUE(has(text, c.message)) << c.what << "\n" << text;
    EXPECT_EQ(data.data, before.data) << c.what;
    EXPECT_EQ(data.size.x, 4) << c.what;
    EXPECT_EQ(data.title, "old") << c.what;
  }
}

}  // namespace
}  // namespace talvo::test::gas2d_input_test
