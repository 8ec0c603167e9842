#include "fileio/detector/mar_style_output.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio_fixture.h"
#include "gui_script.h"

namespace talvo::test::mar_style_output_test {
namespace {

class MarOutput : public FileioRun {
 protected:
  std::string write(const IMAGE_RECORD& r, const std::string& answers, int32_t& rc) {
    input(answers);
    ConsoleCapture out;
    FIO_OUT_MAR(false, "", r, rc, status);
    return out.text();
  }
  // A 64 x 3 region whose first column holds 3, a value above the range and
  // one below it.
  static IMAGE_RECORD region_64x3() {
    IMAGE_RECORD r = make_record(70, 4, false);
    r.roi = {3, 1, 66, 3};
    r.data[r.index(3, 1)] = 3.0f;
    r.data[r.index(3, 2)] = 200000.0f;
    r.data[r.index(3, 3)] = -5.0f;
    r.data[r.index(4, 1)] = 1000.0f;
    return r;
  }
};

using Bytes = std::vector<unsigned char>;

int32_t int_at(const Bytes& b, std::size_t offset) {
  int32_t v = 0;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

// Header record in the machine's order, values column by column, scaled with
// rounding of halves away from zero and limited to 0 ... 65535, in the byte
// order chosen; records laid out in whole 4-byte units.
TEST_F(MarOutput, HeaderAndScaledColumns) {
  const IMAGE_RECORD r = region_64x3();
  struct Case {
    const char* record_length;
    const char* big_endian;
    std::size_t stride;
  } cases[] = {{"", "NO", 128}, {"130", "YES", 132}};
  for (const auto& c : cases) {
    int32_t rc = -9;
    const std::string file = path(std::string("out") + c.big_endian + ".cor");
    const std::string text = write(r, file + "\n" + c.record_length + "\n" + c.big_endian + "\n0\n131070\n", rc);
    ASSERT_EQ(status, STATUS_GOOD) << text;
    EXPECT_EQ(rc, 0);
    EXPECT_NE(text.find("INFO: Data region is     64 *      3 pixels"), std::string::npos);
    const Bytes b = read_file(file);
    ASSERT_EQ(b.size(), 4 * c.stride) << c.big_endian;
    EXPECT_EQ(int_at(b, 0), 64);
    EXPECT_EQ(int_at(b, 4), 3);
    for (std::size_t i = 8; i < 100; ++i) EXPECT_EQ(b[i], 0u) << i;
    EXPECT_EQ(std::string(b.begin() + 100, b.begin() + 124), "**-***-*** **:**:**.**  ");
    const bool big = std::string(c.big_endian) == "YES";
    auto value = [&](std::size_t k) {
      const std::size_t per_record = std::string(c.record_length).empty() ? 64 : 65;
      const std::size_t at = c.stride * (1 + k / per_record) + 2 * (k % per_record);
      return big ? b[at] * 256u + b[at + 1] : b[at] + b[at + 1] * 256u;
    };
    EXPECT_EQ(value(0), 2u);
    EXPECT_EQ(value(1), 65535u);
    EXPECT_EQ(value(2), 0u);
    EXPECT_EQ(value(3), 500u);
  }
}

// A record length below the header's 124 bytes: return code 1, no records.
TEST_F(MarOutput, RecordTooShortForHeader) {
  // The offered length holds the header; a shorter one typed is refused.
  IMAGE_RECORD r = make_record(50, 2, false);
  int32_t rc = -9;
  const std::string console = write(r, path("short.cor") + "\n100\nNO\n", rc);
  EXPECT_NE(console.find("RECORD LENGTH (BYTES) (Range: 1 to 12000) [124]:"), std::string::npos) << console;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(read_file(path("short.cor")).empty());
}

// An output file that cannot be had: a home folder of no user, or a
// folder that does not exist. Warned of on the console, a failure given
// back and nothing written.
TEST_F(MarOutput, UnreachableFileIsWarnedOf) {
  struct Case {
    std::string file;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"~talvo_no_such_user/img.cor", "WARNING: Problem with file directory path (directory doesn't exist ?)"},
      {path("no_such_folder/img.cor"), "WARNING: The MAR file \"" + path("no_such_folder/img.cor") +
                                          "\" cannot be written: the folder \"" + path("no_such_folder") +
                                          "\" does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    status = STATUS_GOOD;
    int32_t rc = 0;
    const std::string text = write(region_64x3(), c.file + "\n\nNO\n", rc);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_NE(rc, 0);
    EXPECT_NE(text.find(c.warning), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(path("no_such_folder")));
  }
}

// An older, longer file of that name ends after the new records.
TEST_F(MarOutput, LongerOlderFileIsCut) {
  const std::string file = path("old.cor");
  write_file(file, Bytes(2000, 0xAA));
  int32_t rc = -9;
  write(region_64x3(), file + "\n\nNO\n0\n131070\n", rc);
  EXPECT_EQ(rc, 0);
  const Bytes b = read_file(file);
  ASSERT_EQ(b.size(), 4u * 128u);
  EXPECT_EQ(int_at(b, 0), 64);
  EXPECT_EQ(b.back(), 0u);
}

}  // namespace
}  // namespace talvo::test::mar_style_output_test

namespace talvo::test::mar_style_output_test {
namespace {

// The graphical form: the file proposed from the input's name in the
// current folder with ".cor", the scaling range and byte order set in the
// form; a "CANCEL" writes nothing.
class MarForm : public MarOutput {
 protected:
  std::string write_graphical(const IMAGE_RECORD& r, const std::string& answers, int32_t& rc) {
    input(answers);
    const WorkingFolder here(dir_);
    ConsoleCapture out;
    FIO_OUT_MAR(true, "/data/frame_2.img", r, rc, status);
    return out.text();
  }
};

TEST_F(MarForm, FormAnswersReachTheFile) {
  GuiScript boxes;
  int32_t rc = -9;
  const std::string text =
      write_graphical(region_64x3(), "BIG ENDIAN\nLOWER RANGE\n0\nUPPER RANGE\n131070\nO.K.\n", rc);
  ASSERT_EQ(status, STATUS_GOOD) << text;
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("INFO: Data minimum value ="), std::string::npos) << text;
  const Bytes b = read_file(path("frame_2.cor"));
  ASSERT_EQ(b.size(), 4u * 128u);
  EXPECT_EQ(int_at(b, 0), 64);
  EXPECT_EQ(int_at(b, 4), 3);
  // Column 1, then column 2, least significant byte first.
  const std::vector<unsigned> expected = {2, 65535, 0, 500};
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(b[128 + 2 * k] + 256u * b[129 + 2 * k], expected[k]) << k;
  EXPECT_TRUE(boxes.warnings.empty());
  EXPECT_EQ(fileio_state().mar_output.file_name, "frame_2.cor");
}

TEST_F(MarForm, ShortRecordsAndCancel) {
  GuiScript boxes;
  int32_t rc = -9;
  // Records of 100 bytes leave no room for the header.
  write_graphical(make_record(50, 2, false), "RECORD LEN.\n100\nO.K.\n", rc);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(read_file(path("frame_2.cor")).empty());
  EXPECT_EQ(boxes.warnings, (std::vector<std::vector<std::string>>{{"ERROR IN WRITING OUTPUT FILE"}}));

  std::filesystem::remove(path("frame_2.cor"));
  write_graphical(region_64x3(), "RECORD LEN.\n200\nCANCEL\n", rc);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(rc, -1);
  EXPECT_FALSE(std::filesystem::exists(path("frame_2.cor")));
}

}  // namespace
}  // namespace talvo::test::mar_style_output_test
