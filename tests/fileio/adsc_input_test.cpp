/*
 * Checks the reading of ADSC detector images into an image record: pixel values in both byte
 * orders, header keywords, cutting to the array, and the refusal of damaged files. Tests use
 * either prepared detector files or small files built in memory from header entries and pixel
 * bytes, then written to disk and read through the fixture. The reader answers with a result
 * number and console warnings, and in the refusals tested here the status stays good. After a
 * refusal, the record is compared with a copy taken beforehand, so a reader must not store pixels
 * before it has accepted the file.
 */
#include "fileio/detector/adsc_input.h"

#include <string>

#include "detector_fixture.h"
#include "fileio/stream/image_size_watch.h"

namespace talvo::test::adsc_input_test {
namespace {

class AdscInput : public DetectorFiles {
 protected:
  int32_t read(const std::string& name, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment) {
    // The reader takes a name it may replace, as the keyboard test below shows, so it is given a
    // copy.
    std::string file = name;
    // -99 is not a result expected by any test here, so a reader that leaves the result unset is
    // noticed.
    int32_t result = -99;
    FIO_IN_ADSC(true, file, data, experiment, result, status);
    return result;
  }
  // A file of the given header entries padded to 512 bytes, then pixel
  // bytes of zero.
  static std::vector<unsigned char> adsc_file(const std::string& entries, std::size_t pixel_bytes) {
    std::string header = "{\n" + entries + "}\n";
    // The padding makes the header match the HEADER_BYTES=512 given in the entries. As resize
    // would also cut a longer header, the entries must stay within 508 bytes, the braces and their
    // line ends taking 4.
    header.resize(512, ' ');
    std::vector<unsigned char> bytes(header.begin(), header.end());
    bytes.resize(bytes.size() + pixel_bytes, 0);
    return bytes;
  }
};

// Files of both byte orders, and one of lower-case keywords, a value with a
// blank between its digits and a byte order in mixed case.
TEST_F(AdscInput, FilesOfBothByteOrdersAndFreeHeaderSpellings) {
  NEED_DETECTOR_FILES();
  std::vector<float> image = pattern(32, 64);
  // 65535 is the largest unsigned 16-bit value; read as a signed number it would come out as -1.
  image[1] = 65535.0f;
  for (const char* name : {"adsc_le.img", "adsc_be.img", "adsc_lower.img"}) {
    IMAGE_RECORD data = make_record(40, 70, true);
    // The overload value and the pixel size start at odd values, so that the checks can tell a
    // value that was set from one that was left alone.
    data.overload_value = 7.0f;
    EXPERIMENT_RECORD experiment;
    experiment.x_pixel_size = 3.0f;
    ASSERT_EQ(read(path(name), data, experiment), 0) << name;
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(data.size.x, 32);
    EXPECT_EQ(data.size.y, 64);
    EXPECT_EQ(data.title, path(name));
    EXPECT_EQ(data.overload_value, 65535.0f);
    // The record counts columns and rows from 1, while the expected image is a plain row-by-row
    // array counted from 0.
    for (int32_t r = 0; r < 64; ++r)
      for (int32_t c = 0; c < 32; ++c)
        ASSERT_EQ(at(data, c + 1, r + 1), image[static_cast<std::size_t>(r * 32 + c)]) << name;
    // Elements beyond the image are untouched.
    EXPECT_EQ(at(data, 33, 1), 32.0f * 0.25f - 3.0f);
    EXPECT_EQ(data.roi.x_end, 32);
    // The variance of a pixel is set to its value, as for counted events.
    EXPECT_EQ(data.variances[data.index(5, 7)], at(data, 5, 7));
    // Axis values lie at pixel centres: element 63, the 64th row, is at 63.5.
    EXPECT_EQ(data.YAXIS[63], 63.5f);
    if (std::string(name) == "adsc_lower.img") {
      // For this file the reader leaves the size given beforehand in place.
      EXPECT_EQ(experiment.x_pixel_size, 3.0f);
    } else {
      EXPECT_FLOAT_EQ(experiment.x_pixel_size, 1.024e-4f);
      EXPECT_FLOAT_EQ(experiment.y_pixel_size, 1.024e-4f);
    }
    // Pixel sizes are filled in from the header without being marked as defined.
    EXPECT_FALSE(experiment.pixel_sizes_defined);
  }
}

TEST_F(AdscInput, AnImageWiderThanTheArrayIsCut) {
  NEED_DETECTOR_FILES();
  const std::vector<float> image = pattern(32, 64);
  IMAGE_RECORD data = make_record(20, 10, false);
  EXPERIMENT_RECORD experiment;
  ASSERT_EQ(read(path("adsc_be.img"), data, experiment), 0);
  EXPECT_EQ(data.size.x, 20);
  EXPECT_EQ(data.size.y, 10);
  // Rows in the file are still 32 pixels long although 20 are kept. Pixel (20, 10) is therefore
  // file element 9 * 32 + 19 = 307; stepping by the array's width would take the wrong one.
  EXPECT_EQ(at(data, 20, 10), image[9 * 32 + 19]);
  EXPECT_EQ(at(data, 3, 2), image[32 + 2]);
}

TEST_F(AdscInput, DamagedHeadersAndFilesLeaveTheDataAsTheyWere) {
  const std::string good = "HEADER_BYTES=512;\nSIZE1=32;\nSIZE2=64;\nPIXEL_SIZE=0.1;\n";
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int32_t result;
    std::vector<std::string> messages;
  };
  // The header promises 512 + 32 * 64 * 2 = 4608 bytes. Cutting to 4196 leaves a full first block
  // of 4096 bytes and a sound header, so the shortage lies in the pixels.
  std::vector<unsigned char> cut = adsc_file(good, 4096);
  cut.resize(4096 + 100);
  // Extra entries are placed before the good ones, so that the rest of the header is sound and the
  // tested entry alone causes the refusal. Each huge size fits in 32 bits, but their product of
  // 4e18 pixels does not, so the length needed must be worked out in 64 bits. The file with no
  // closing brace is longer than one 4096-byte block and so gets a different message from the
  // header cut at 300 bytes.
  const Case cases[] = {
      {"short, sound header", adsc_file(good, 100), 5,
       {"WARNING: The file is shorter than its header says: image not input"}},
      {"short, header cut", std::vector<unsigned char>(300, ' '), 5,
       {"WARNING: Error in reading start of header: image not input"}},
      {"no header bytes", adsc_file("SIZE1=32;\nSIZE2=64;\n", 4096), 6, {"ERROR: The size of header was not found"}},
      {"no size", adsc_file("HEADER_BYTES=512;\nSIZE1=32;\n", 4096), 7, {"ERROR: The size of the image was not found"}},
      {"dim 3", adsc_file("DIM=3;\n" + good, 4096), 8, {"ERROR: Only 2-dimensional data supported at present"}},
      {"float type",
       adsc_file("TYPE=float;\n" + good, 4096),
       9,
       {"WARNING: The image data in this file has been written using an unsupported",
        "         data type. It cannot be input."}},
      {"huge size",
       adsc_file("HEADER_BYTES=512;\nSIZE1=2000000000;\nSIZE2=2000000000;\n", 4096),
       5,
       {"WARNING: The file is shorter than its header says: image not input"}},
      {"pixels cut", cut, 5, {"WARNING: The file is shorter than its header says: image not input"}},
      {"no closing brace", std::vector<unsigned char>(5000, 'A'), 5, {"WARNING: Error in reading keyword"}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = c.bytes;
    // These two files are built from one repeated character, so the opening brace has to be put in
    // afterwards.
    if (std::string(c.what) == "no closing brace" || std::string(c.what) == "short, header cut") bytes[0] = '{';
    write_file(path("damaged.img"), bytes);
    IMAGE_RECORD data = make_record(40, 70, false);
    data.title = "previous";
    const IMAGE_RECORD before = data;
    EXPERIMENT_RECORD experiment;
    ConsoleCapture console;
    EXPECT_EQ(read(path("damaged.img"), data, experiment), c.result) << c.what;
    const std::string out = console.text();
    std::string want;
    // The messages are joined with their line ends, so a two-line warning must appear unbroken and
    // in order.
    for (const std::string& m : c.messages) want += m + "\n";
    EXPECT_TRUE(contains(out, want)) << c.what << ": " << out;
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(data.data, before.data) << c.what;
    EXPECT_EQ(data.title, "previous") << c.what;
    // Several of these headers carry PIXEL_SIZE=0.1, so this shows that a refused file does not
    // pass on its pixel size either.
    EXPECT_EQ(experiment.x_pixel_size, 0.0f) << c.what;
  }
}

// Files shorter than one 4096-byte block: the header ends in the short
// block and the pixels follow at HEADER_BYTES.
TEST_F(AdscInput, SmallFilesAreRead) {
  struct Case {
    int32_t x;
    int32_t y;
    const char* order;
  };
  const Case cases[] = {{1, 1, "little_endian"}, {3, 7, "little_endian"}, {3, 7, "big_endian"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y) + " " + c.order);
    const bool big = std::string(c.order) == "big_endian";
    std::vector<unsigned char> bytes =
        adsc_file("HEADER_BYTES=512;\nDIM=2;\nBYTE_ORDER=" + std::string(c.order) + ";\nTYPE=unsigned_short;\nSIZE1=" +
                      std::to_string(c.x) + ";\nSIZE2=" + std::to_string(c.y) + ";\n",
                  0);
    for (int32_t i = 0; i < c.x * c.y; ++i) {
      // Adding 257 raises both bytes by one, and the low and high bytes differ in each pixel used
      // here. A swapped order is thus caught: 1000 is 0x03E8, which would be read as 0xE803 =
      // 59395.
      const unsigned value = 1000u + 257u * static_cast<unsigned>(i);
      const unsigned char low = static_cast<unsigned char>(value & 0xFF);
      const unsigned char high = static_cast<unsigned char>(value >> 8);
      bytes.push_back(big ? high : low);
      bytes.push_back(big ? low : high);
    }
    ASSERT_EQ(bytes.size(), 512u + 2u * static_cast<std::size_t>(c.x * c.y));
    write_file(path("small.img"), bytes);
    IMAGE_RECORD data = make_record(10, 10, false);
    EXPERIMENT_RECORD experiment;
    ConsoleCapture console;
    const int32_t result = read(path("small.img"), data, experiment);
    const std::string out = console.text();
    ASSERT_EQ(result, 0) << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(data.size.x, c.x);
    EXPECT_EQ(data.size.y, c.y);
    for (int32_t r = 0; r < c.y; ++r)
      for (int32_t col = 0; col < c.x; ++col)
        EXPECT_EQ(at(data, col + 1, r + 1), static_cast<float>(1000 + 257 * (r * c.x + col)));
  }
  // A short file whose pixels do not all follow its sound header is still
  // refused, and said to be cut short.
  std::vector<unsigned char> cut = adsc_file("HEADER_BYTES=512;\nSIZE1=3;\nSIZE2=7;\n", 41);
  // 3 x 7 pixels of two bytes need 42 bytes and 41 are there, so the shortage is a single byte.
  write_file(path("cut.img"), cut);
  IMAGE_RECORD data = make_record(10, 10, false);
  const IMAGE_RECORD before = data;
  EXPERIMENT_RECORD experiment;
  ConsoleCapture console;
  EXPECT_EQ(read(path("cut.img"), data, experiment), 5);
  EXPECT_EQ(console.text(), "WARNING: The file is shorter than its header says: image not input\n");
  EXPECT_EQ(data.data, before.data);
  // So is a short file whose header has no closing brace.
  std::string open_header = "{\nHEADER_BYTES=10;\nSIZE1=1;\nSIZE2=1;\n";
  // The sizes given would need just 10 + 2 = 12 bytes and the file has 37, so its length is
  // sufficient and the missing brace is what gets it refused.
  write_file(path("open.img"), std::vector<unsigned char>(open_header.begin(), open_header.end()));
  ConsoleCapture console2;
  EXPECT_EQ(read(path("open.img"), data, experiment), 5);
  EXPECT_EQ(console2.text(), "WARNING: Error in reading start of header: image not input\n");
}

TEST_F(AdscInput, AValueThatDoesNotConvertIsReportedAndTheScanGoesOn) {
  write_file(path("odd.img"),
             adsc_file("BYTE_ORDER=middle;\nPIXEL_SIZE=abc;\nHEADER_BYTES=512;\nSIZE1=32;\nSIZE2=64;\n", 4096));
  IMAGE_RECORD data = make_record(40, 70, false);
  EXPERIMENT_RECORD experiment;
  ConsoleCapture console;
  EXPECT_EQ(read(path("odd.img"), data, experiment), 0);
  EXPECT_TRUE(contains(console.text(),
                       "WARNING: Problem of converting key value\n"
                       "         Keyword = BYTE_ORDER\n"
                       "         Value   = middle\n"));
  EXPECT_EQ(experiment.x_pixel_size, 0.0f);
  // The pixel bytes are zero and read the same in either byte order, so this check does not depend
  // on the order used after the bad BYTE_ORDER value. It shows that the sizes after the bad
  // entries were still read and the last pixel was stored.
  EXPECT_EQ(at(data, 32, 64), 0.0f);
}

// A caller watching the image's size learns the size the header gives
// before the file's length is checked: a file cut short, small or not, is
// refused for its size when the watch does not take it, and said to be cut
// short when it does.
TEST_F(AdscInput, AWatchedSizeIsTheHeadersEvenInAFileCutShort) {
  const std::string header = "HEADER_BYTES=512;\nSIZE1=24;\nSIZE2=16;\n";
  struct Case {
    const char* what;
    std::size_t pixel_bytes;
    image_file_size watched;
    bool refused;
  };
  const Case cases[] = {{"small, another size", 50, {32, 24}, true},
                        {"small, the size", 50, {24, 16}, false},
                        {"a whole block, another size", 4096 - 512, {32, 24}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The header gives 24 x 16 pixels, 768 bytes, more than the file holds
    // in the small cases; the whole-block case gives 2000 x 2000.
    const std::string sizes = c.pixel_bytes > 50 ? "HEADER_BYTES=512;\nSIZE1=2000;\nSIZE2=2000;\n" : header;
    // The whole-block file has 4096 bytes in total, while 2000 x 2000 pixels of two bytes need
    // 8,000,000.
    write_file(path("cut.img"), adsc_file(sizes, c.pixel_bytes));
    IMAGE_RECORD data = make_record(40, 70, false);
    const IMAGE_RECORD before = data;
    EXPERIMENT_RECORD experiment;
    ConsoleCapture console;
    // The watch is not passed to the reader; it has to exist before the call and stay alive
    // through it. Being local to the loop, it ends with each case and does not affect the next.
    const image_size_watch watch(image_size_rule::equal, c.watched);
    EXPECT_EQ(read(path("cut.img"), data, experiment), 5);
    // The result is 5 in both situations, so a caller can tell a refused size from a cut file by
    // asking the watch.
    EXPECT_EQ(watch.refused(), c.refused);
    // Stops here if no size was found, because the next lines read the value inside.
    ASSERT_TRUE(watch.found().has_value());
    EXPECT_EQ(watch.found()->x, c.pixel_bytes > 50 ? 2000 : 24);
    EXPECT_EQ(watch.found()->y, c.pixel_bytes > 50 ? 2000 : 16);
    // A refusal by the watch is silent; the warning about the length appears when the size was
    // accepted.
    EXPECT_EQ(console.text(), c.refused ? "" : "WARNING: The file is shorter than its header says: image not input\n");
    EXPECT_EQ(data.data, before.data);
  }
}

// At the keyboard a name that does not open is asked again.
TEST_F(AdscInput, KeyboardNamesAreAskedUntilAFileOpens) {
  NEED_DETECTOR_FILES();
  // Two answers are queued: the first names a file that does not exist and triggers the new
  // prompt, the second one opens.
  input(path("missing.img") + "\n" + path("adsc_le.img") + "\n");
  IMAGE_RECORD data = make_record(40, 70, false);
  EXPERIMENT_RECORD experiment;
  std::string name = "default.img";
  int32_t result = -99;
  ConsoleCapture console;
  FIO_IN_ADSC(false, name, data, experiment, result, status);
  const std::string out = console.text();
  EXPECT_EQ(result, 0);
  // The name is handed back to the caller as the one that opened, replacing the default it came in
  // with.
  EXPECT_EQ(name, path("adsc_le.img"));
  EXPECT_TRUE(contains(out, "ADSC DETECTOR DATA FILE NAME")) << out;
  EXPECT_TRUE(contains(out, "Error in opening file, Please retype name\n")) << out;
  EXPECT_EQ(data.size.x, 32);
}

}  // namespace
}  // namespace talvo::test::adsc_input_test
