#include "fileio/detector/dip2000_input.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/text/codecs.h"
#include "fileio_fixture.h"
#include "script_files.h"

namespace talvo::test::dip2000_input_test {
namespace {

class Dip2000Input : public FileioRun {
 protected:
  bool make_files() { return copy_script_files("make_dip2000_files.py", dir_); }
  // Reads with the given answers; the console text comes back.
  std::string read(const std::string& answers, IMAGE_RECORD& data) {
    input(answers);
    ConsoleCapture console;
    FIO_IN_DIP2000(data, status);
    return console.text();
  }
  static float at(const IMAGE_RECORD& d, int32_t x, int32_t y) { return d.data[d.index(x, y)]; }
};

#define NEED_FILES() \
  if (!make_files()) GTEST_SKIP() << "python3 is not available"

// Values in either byte order, the compressed large values, and the block
// of the first columns and rows.
TEST_F(Dip2000Input, ReadsAndExpandsValues) {
  NEED_FILES();
  for (const auto& [file, swap] : {std::pair{"native.dip", "NO"}, std::pair{"swapped.dip", "YES"}}) {
    IMAGE_RECORD data = make_record(4, 3, true);
    data.image_type = 9;
    read(path(file) + "\n" + swap + "\n", data);
    ASSERT_EQ(status, STATUS_GOOD) << file;
    EXPECT_EQ(data.size.x, 4);
    EXPECT_EQ(data.size.y, 3);
    EXPECT_EQ(at(data, 1, 1), 1000.0f);
    EXPECT_EQ(at(data, 2, 1), 33024.0f);
    EXPECT_EQ(at(data, 3, 1), 8421376.0f);
    EXPECT_EQ(at(data, 4, 1), 104.0f);
    EXPECT_EQ(at(data, 2, 3), 302.0f);
    EXPECT_EQ(data.variances[data.index(3, 2)], 203.0f);
    EXPECT_EQ(data.overload_value, 131071.5f);
    EXPECT_EQ(data.title, path(file));
    EXPECT_EQ(data.roi.x_end, 4);
    EXPECT_EQ(data.roi.y_end, 3);
    EXPECT_EQ(data.YAXIS[2], 2.5f);
    EXPECT_EQ(data.image_type, 9);
  }
}

// The bytes 01 02 give 513 or 258 by the machine's order and the swap
// answer; the answers of one input are the defaults of the next. The file is
// named from its own folder, so that the kept name fits the prompt whatever
// the temporary folder's path.
TEST_F(Dip2000Input, ByteSwappingAndKeptAnswers) {
  NEED_FILES();
  int32_t s = STATUS_GOOD;
  const bool big = IO_BIG_ENDIAN(s);
  IMAGE_RECORD data = make_record(2, 1, false);
  WorkingFolder here(path(""));
  std::string text = read("bytes.dip\nNO\n", data);
  EXPECT_NE(text.find("fetestn001.ipf"), std::string::npos) << text;
  EXPECT_EQ(at(data, 1, 1), big ? 258.0f : 513.0f);
  read("bytes.dip\nYES\n", data);
  EXPECT_EQ(at(data, 2, 1), big ? 513.0f : 258.0f);
  // Empty answers take the kept name and the kept swap answer.
  data.data.assign(data.data.size(), 0.0f);
  text = read("\n\n", data);
  EXPECT_NE(text.find("[bytes.dip]"), std::string::npos) << text;
  EXPECT_EQ(at(data, 1, 1), big ? 513.0f : 258.0f);
}

// Arrays wider than the scan take its 2500 columns; an escape at the swap
// question leaves the data alone.
TEST_F(Dip2000Input, SizesAndEscape) {
  NEED_FILES();
  IMAGE_RECORD data = make_record(2600, 2, false);
  read(path("native.dip") + "\nNO\n", data);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(data.size.x, 2500);
  EXPECT_EQ(data.size.y, 2);
  EXPECT_EQ(at(data, 2500, 2), 2700.0f);
  EXPECT_EQ(at(data, 2501, 2), make_record(2600, 2, false).data[data.index(2501, 2)]);

  IMAGE_RECORD other = make_record(4, 3, false);
  const IMAGE_RECORD before = other;
  read(path("missing.dip") + "\n" + path("native.dip") + "\n", other);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(other.data, before.data);
}

// Too few records, an empty file and a last partial record: a message, an
// error status, and the data as they were.
TEST_F(Dip2000Input, ShortFilesLeaveTheDataAsTheyWere) {
  const struct {
    const char* what;
    std::size_t bytes;
  } cases[] = {{"empty", 0}, {"two rows", 10000}, {"partial third row", 14999}};
  for (const auto& c : cases) {
    write_file(path("short.dip"), std::vector<unsigned char>(c.bytes, 1));
    IMAGE_RECORD data = make_record(4, 3, true);
    data.title = "old";
    const IMAGE_RECORD before = data;
    const std::string text = read(path("short.dip") + "\nNO\n", data);
    EXPECT_EQ(status % 10000, 1005) << c.what;
    status = STATUS_GOOD;
    EXPECT_NE(text.find("WARNING: The file holds fewer rows than are to be input: image not input"), std::string::npos)
        << c.what << text;
    EXPECT_EQ(data.data, before.data) << c.what;
    EXPECT_EQ(data.variances, before.variances) << c.what;
    EXPECT_EQ(data.title, "old") << c.what;
    EXPECT_EQ(data.overload_value, before.overload_value) << c.what;
  }
}

}  // namespace
}  // namespace talvo::test::dip2000_input_test
