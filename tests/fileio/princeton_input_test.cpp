#include "fileio/detector/princeton_input.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fileio_fixture.h"
#include "script_files.h"

namespace talvo::test::princeton_input_test {
namespace {

class PrincetonInput : public FileioRun {
 protected:
  bool make_files() { return copy_script_files("make_princeton_files.py", dir_); }
  int32_t read(const std::string& name, IMAGE_RECORD& data) {
    std::string file = name;
    int32_t code = -99;
    // A file of several frames asks for the frame; an empty answer takes the
    // one proposed.
    input("\n");
    FIO_IN_PRINCETON(true, file, code, data, status);
    return code;
  }
  // The value the script writes at frame f (from 1), file row r and column c
  // (from 0).
  static float value(int32_t f, int32_t r, int32_t c) { return static_cast<float>(f * 1000 + r * 10 + c); }
  static float at(const IMAGE_RECORD& d, int32_t x, int32_t y) { return d.data[d.index(x, y)]; }
  // A header of the given fields followed by data bytes of zero.
  static std::vector<unsigned char> spe(int16_t x, int16_t y, int16_t type, int32_t frames, std::size_t data_bytes,
                                        int16_t old_rows = 0, int32_t rows32 = 0) {
    std::vector<unsigned char> b(4100 + data_bytes, 0);
    auto put2 = [&](std::size_t o, int16_t v) {
      b[o] = static_cast<unsigned char>(v & 0xFF);
      b[o + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    };
    auto put4 = [&](std::size_t o, int32_t v) {
      for (int i = 0; i < 4; ++i) b[o + static_cast<std::size_t>(i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    put2(34, old_rows);
    put2(42, x);
    put2(108, type);
    put2(656, y);
    put4(664, rows32);
    put4(1446, frames);
    return b;
  }
};

#define NEED_FILES() \
  if (!make_files()) GTEST_SKIP() << "python3 is not available"

// The first row of the file becomes the last row of the data; columns keep
// their order; the record is filled in as an image from the file.
TEST_F(PrincetonInput, ReadsAFrameUpsideDown) {
  NEED_FILES();
  IMAGE_RECORD data = make_record(8, 7, true);
  data.data[data.index(7, 1)] = 123.0f;
  ConsoleCapture console;
  ASSERT_EQ(read(path("type3.spe"), data), 0);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(data.size.x, 4);
  EXPECT_EQ(data.size.y, 3);
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 4; ++c)
      EXPECT_EQ(at(data, c + 1, 3 - r), (r == 0 && c == 3) ? 65535.0f : value(1, r, c)) << r << " " << c;
  EXPECT_EQ(at(data, 7, 1), 123.0f);
  EXPECT_EQ(data.variances[data.index(2, 3)], value(1, 0, 1));
  EXPECT_EQ(data.title, path("type3.spe"));
  EXPECT_EQ(data.overload_value, 65534.5f);
  EXPECT_EQ(data.XAXIS[3], 3.5f);
  EXPECT_EQ(data.YAXIS[2], 2.5f);
  EXPECT_EQ(data.y_axis_label, "Rows");
  EXPECT_EQ(data.image_type, 1);
  EXPECT_TRUE(data.defined);
  const std::string text = console.text();
  EXPECT_NE(text.find("INFO: Size of image =     4 *     3"), std::string::npos) << text;
  EXPECT_NE(text.find("INFO: Number of stored images =     1"), std::string::npos) << text;
}

// Each data type with every bit of one value set.
TEST_F(PrincetonInput, DataTypes) {
  NEED_FILES();
  const struct {
    const char* file;
    float full;
  } cases[] = {{"type0.spe", -2.5f}, {"type1.spe", 4294967295.0f}, {"type2.spe", -1.0f}, {"type3.spe", 65535.0f}};
  for (const auto& c : cases) {
    IMAGE_RECORD data = make_record(4, 3, false);
    ASSERT_EQ(read(path(c.file), data), 0) << c.file;
    EXPECT_EQ(at(data, 4, 3), c.full) << c.file;
    EXPECT_EQ(at(data, 2, 1), value(1, 2, 1)) << c.file;
    EXPECT_EQ(data.overload_value, 65534.5f);
  }
}

// Successive inputs propose the frames in turn, back to 1 after the last;
// the chosen frame is read from its own place in the file.
TEST_F(PrincetonInput, FramesAreProposedInTurn) {
  NEED_FILES();
  ConsoleCapture console;
  for (int32_t expected : {1, 2, 3, 1}) {
    IMAGE_RECORD data = make_record(6, 5, false);
    ASSERT_EQ(read(path("three_frames.spe"), data), 0);
    EXPECT_EQ(at(data, 1, 5), value(expected, 0, 0));
    EXPECT_EQ(at(data, 6, 1), value(expected, 4, 5));
  }
  // On the console the answer chooses the frame.
  input(path("three_frames.spe") + "\n3\n");
  IMAGE_RECORD data = make_record(6, 5, false);
  std::string name = "other";
  int32_t code = -99;
  FIO_IN_PRINCETON(false, name, code, data, status);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(at(data, 3, 2), value(3, 3, 2));
  EXPECT_EQ(data.title, path("three_frames.spe"));
}

// Headers with a frame count of 0 take the rows from 34, or from 664 with
// the frames counted from 656.
TEST_F(PrincetonInput, OldHeaders) {
  NEED_FILES();
  IMAGE_RECORD data = make_record(6, 5, false);
  ASSERT_EQ(read(path("old_rows.spe"), data), 0);
  EXPECT_EQ(data.size.y, 5);
  EXPECT_EQ(at(data, 2, 5), value(1, 0, 1));
  ConsoleCapture console;
  ASSERT_EQ(read(path("old_frames.spe"), data), 0);
  EXPECT_NE(console.text().find("INFO: Number of stored images =     2"), std::string::npos);
  EXPECT_EQ(at(data, 2, 5), value(1, 0, 1));
  ASSERT_EQ(read(path("old_frames.spe"), data), 0);
  EXPECT_EQ(at(data, 2, 5), value(2, 0, 1));
}

// With fewer allocated rows and columns the last rows of the file are read.
TEST_F(PrincetonInput, ALargerImageIsCut) {
  NEED_FILES();
  IMAGE_RECORD data = make_record(4, 3, false);
  ConsoleCapture console;
  ASSERT_EQ(read(path("three_frames.spe"), data), 0);
  EXPECT_EQ(data.size.x, 4);
  EXPECT_EQ(data.size.y, 3);
  EXPECT_EQ(at(data, 1, 1), value(1, 4, 0));
  EXPECT_EQ(at(data, 4, 3), value(1, 2, 3));
  const std::string text = console.text();
  EXPECT_NE(text.find("WARNING: The image width has more pixels than the current program array"), std::string::npos);
  EXPECT_NE(text.find("         Y-dimension; only part of the image will be input"), std::string::npos);
  // and how to enlarge the arrays to input all of it.
  EXPECT_NE(text.find("To input all of it, enlarge the arrays: start the program"), std::string::npos) << text;
}

TEST_F(PrincetonInput, DamagedFilesLeaveTheRecordAsItWas) {
  std::vector<unsigned char> random(5000);
  uint32_t seed = 12345;
  for (auto& b : random) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<unsigned char>(seed >> 24);
  }
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "WARNING: Problem reading in file header"},
      {"short header", std::vector<unsigned char>(4099, 0), "WARNING: Problem reading in file header"},
      {"data cut short", spe(6, 5, 3, 1, 59), "shorter than its header says"},
      {"huge size", spe(32767, 32767, 1, 1, 64), "shorter than its header says"},
      {"zero rows", spe(6, 10, 3, 0, 60, -1, 0), "image size in the file header is not valid"},
      {"negative width", spe(-6, 5, 3, 1, 60), "image size in the file header is not valid"},
      {"unknown type", spe(6, 5, 7, 1, 60), "unsupported data type"},
      {"random bytes", random, ""},
  };
  for (const auto& c : cases) {
    write_file(path("bad.spe"), c.bytes);
    IMAGE_RECORD data = make_record(6, 5, true);
    data.title = "old";
    const IMAGE_RECORD before = data;
    ConsoleCapture console;
    const int32_t code = read(path("bad.spe"), data);
    EXPECT_EQ(status, STATUS_GOOD) << c.what;
    status = STATUS_GOOD;
    if (std::strcmp(c.what, "random bytes") == 0 && code == 0) continue;
    EXPECT_NE(code, 0) << c.what;
    EXPECT_NE(console.text().find(c.message), std::string::npos) << c.what << "\n" << console.text();
    EXPECT_EQ(data.data, before.data) << c.what;
    EXPECT_EQ(data.variances, before.variances) << c.what;
    EXPECT_EQ(data.size.x, before.size.x) << c.what;
    EXPECT_EQ(data.title, "old") << c.what;
    EXPECT_EQ(data.overload_value, before.overload_value) << c.what;
  }
  // A frame beyond the end of the file, chosen on the console.
  write_file(path("bad.spe"), spe(32767, 32767, 0, 2000000000, 64));
  input(path("bad.spe") + "\n1999999999\n");
  IMAGE_RECORD data = make_record(6, 5, false);
  const IMAGE_RECORD before = data;
  std::string name;
  int32_t code = -99;
  ConsoleCapture console;
  FIO_IN_PRINCETON(false, name, code, data, status);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(console.text().find("shorter than its header says"), std::string::npos) << console.text();
  EXPECT_EQ(data.data, before.data);
}

}  // namespace
}  // namespace talvo::test::princeton_input_test
