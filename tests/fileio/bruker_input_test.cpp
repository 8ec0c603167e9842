/*
 * Runs FIO_IN_BRUKER on format-100 and format-86 frames and compares pixels, sizes, result codes
 * and console text with what the frames should give. The expected pixels come from formulas in
 * file order, and the tests look for pixel p at element (p % 16 + 1, 16 - p / 16), since file rows
 * run opposite to the rows of the record. Damaged frames are cut or edited in memory from a good
 * one, written to a scratch file and read through the same helper.
 */
#include "fileio/detector/bruker_input.h"

#include <string>

#include "detector_fixture.h"

namespace talvo::test::bruker_input_test {
namespace {

class BrukerInput : public DetectorFiles {
 protected:
  int32_t read(const std::string& name, IMAGE_RECORD& data) {
    std::string file = name;
    EXPERIMENT_RECORD experiment;
    // The codes expected below lie between 0 and 9, so -99 in a failure message means that the
    // reader never set the result.
    int32_t result = -99;
    FIO_IN_BRUKER(true, file, data, experiment, result, status);
    return result;
  }
  // The 1-byte frame of the script: pixel p in file order.
  static float frame100(int32_t p) {
    if (p == 5) return 300.0f;
    if (p == 40) return 123456.0f;
    if (p == 255) return 1000.0f;
    // The largest sum is 15 + 3 * 15 = 60, so a computed pixel stays clear of 255, the byte that
    // sends a pixel to the table. Pixel 17, for example, is 1 + 3 = 4.
    return static_cast<float>((p % 16 + 3 * (p / 16)) % 200);
  }
  static float frame2(int32_t p) { return static_cast<float>(((p % 16) * 1000 + (p / 16) * 17) % 65535); }
  static std::vector<unsigned char> replaced(std::vector<unsigned char> bytes, const std::string& from,
                                             const std::string& to) {
    std::string text(bytes.begin(), bytes.end());
    // Only the first match changes. The text sought must occur in the bytes, because otherwise
    // find gives npos and replace throws std::out_of_range.
    text.replace(text.find(from), from.size(), to);
    return std::vector<unsigned char>(text.begin(), text.end());
  }
};

// A format-100 frame of 1-byte pixels: three pixels of 255 take the 2-byte
// table in file order, the one whose table value is 65535 the 4-byte value;
// the first row of the file is the last row of the data.
TEST_F(BrukerInput, Format100TablesReplaceTheOverflowedPixels) {
  NEED_DETECTOR_FILES();
  IMAGE_RECORD data = make_record(16, 16, true);
  ConsoleCapture console;
  ASSERT_EQ(read(path("frame100.sfrm"), data), 0);
  const std::string out = console.text();
  EXPECT_TRUE(contains(out, "starting_byte =       2561\n")) << out;
  EXPECT_TRUE(contains(out, "Entered FIO_IN_OVERBRUKER2\n")) << out;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(data.size.x, 16);
  EXPECT_EQ(data.size.y, 16);
  for (int32_t p = 0; p < 256; ++p) ASSERT_EQ(at(data, p % 16 + 1, 16 - p / 16), frame100(p)) << p;
  EXPECT_EQ(data.overload_value, 80000.0f);
  // Element (6, 16) is pixel 5, so its variance follows the table value 300 and not the stored
  // byte 255.
  EXPECT_EQ(data.variances[data.index(6, 16)], 300.0f);
  EXPECT_EQ(data.x_axis_label, "Columns");
}

// A data array of 4 rows holds the last four rows of the file; the pixels
// outside it still take their table values in turn, so the one inside gets
// the third value.
TEST_F(BrukerInput, AFrameLargerThanTheArrayFollowsItsTablesInFull) {
  NEED_DETECTOR_FILES();
  IMAGE_RECORD data = make_record(16, 4, false);
  ConsoleCapture console;
  ASSERT_EQ(read(path("frame100.sfrm"), data), 0);
  EXPECT_EQ(data.size.y, 4);
  // Row y = 1 starts at file pixel 240 and row y = 4 at pixel 192, so pixels 5 and 40 fall outside
  // the array and pixel 255 inside it.
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 16; ++x) ASSERT_EQ(at(data, x, y), frame100((16 - y) * 16 + x - 1)) << x << "," << y;
  EXPECT_EQ(at(data, 16, 1), 1000.0f);
}

TEST_F(BrukerInput, Format86RecordsAndTwoBytePixels) {
  NEED_DETECTOR_FILES();
  IMAGE_RECORD data = make_record(16, 16, false);
  ConsoleCapture console;
  ASSERT_EQ(read(path("frame86.sfrm"), data), 0);
  for (int32_t p = 0; p < 256; ++p) {
    float want = frame2(p);
    // Neither value fits in 2 bytes, so both must come from the overflow records; the formula
    // alone would give 1017 here and 15255 for pixel 255.
    if (p == 17) want = 70000.0f;
    if (p == 255) want = 99999.0f;
    ASSERT_EQ(at(data, p % 16 + 1, 16 - p / 16), want) << p;
  }
  IMAGE_RECORD plain = make_record(16, 16, false);
  ASSERT_EQ(read(path("frame100_2byte.sfrm"), plain), 0);
  for (int32_t p = 0; p < 256; ++p) ASSERT_EQ(at(plain, p % 16 + 1, 16 - p / 16), frame2(p)) << p;
}

TEST_F(BrukerInput, DamagedFramesLeaveTheDataAsTheyWere) {
  NEED_DETECTOR_FILES();
  const std::vector<unsigned char> frame = read_file(path("frame100.sfrm"));
  const std::vector<unsigned char> short_table = read_file(path("frame100_short.sfrm"));
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int32_t result;
    const char* message;
  };
  // The pixels start at byte 2561 and 256 of them run to byte 2816, so a cut at 2700 bytes falls
  // among the pixels. A null message means that only the code is compared.
  const Case cases[] = {
      {"table ends early", short_table, 2, "ERROR: Error in inputting overflow pixel value"},
      {"pixels cut", std::vector<unsigned char>(frame.begin(), frame.begin() + 2700), 5,
       "WARNING: The file is shorter than its header says: image not input"},
      {"huge rows", replaced(frame, "NROWS  :16 ", "NROWS  :999999999"), 5,
       "WARNING: The file is shorter than its header says: image not input"},
      {"pixel width 3", replaced(frame, "NPIXELB:1 1", "NPIXELB:3 1"), 9, nullptr},
      {"header cut", std::vector<unsigned char>(frame.begin(), frame.begin() + 50), 5,
       "WARNING: Error in inputting header line"},
      {"table count past the end", replaced(frame, "NOVERFL:-1 3 1", "NOVERFL:-1 900 1"), 2,
       "ERROR: Error in inputting overflow pixel value"},
  };
  for (const Case& c : cases) {
    write_file(path("damaged.sfrm"), c.bytes);
    IMAGE_RECORD data = make_record(16, 16, false);
    const IMAGE_RECORD before = data;
    ConsoleCapture console;
    EXPECT_EQ(read(path("damaged.sfrm"), data), c.result) << c.what;
    const std::string out = console.text();
    if (c.message != nullptr) {
      EXPECT_TRUE(contains(out, std::string(c.message) + "\n")) << c.what << ": " << out;
    }
    // Damage is reported through the result code alone; the status stays good even when a table or
    // the header is cut.
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(data.data, before.data) << c.what;
    EXPECT_EQ(data.size.x, before.size.x) << c.what;
  }
}

// No prepared frame is needed here, so the test does without NEED_DETECTOR_FILES.
TEST_F(BrukerInput, AFileThatCannotBeOpenedIsNamed) {
  IMAGE_RECORD data = make_record(4, 4, false);
  ConsoleCapture console;
  EXPECT_EQ(read(path("none.sfrm"), data), 3);
  EXPECT_TRUE(contains(console.text(), "ERROR: Failed to open: " + path("none.sfrm") + "\n"));
}

}  // namespace
}  // namespace talvo::test::bruker_input_test
