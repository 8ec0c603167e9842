/*
 * Drives FIO_OUT_BSL and FIO_IN_BSL through the keyboard and the graphical dialogue, with the
 * answers queued by input() before each call. A BSL image is a pair of files: a text header, and a
 * binary file that the header names. The tests write such a pair and read it back, then read files
 * made by a Python script for the choice of data set, image and data type. The last image read is
 * kept in the shared fileio state, so the order of reads matters where an answer is left blank.
 * Refused or escaped reads must leave the record untouched.
 */
#include "fileio/detector/bsl_format.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "support/chosen_file.h"
#include "fileio_fixture.h"
#include "script_files.h"

namespace talvo::test::bsl_format_test {
namespace {

class Bsl : public FileioRun {
 protected:
  void make_files() {
    if (!copy_script_files("make_bsl_files.py", dir_)) GTEST_SKIP() << "python3 is not installed";
  }
  // Reads through the keyboard dialogue; answers after the name take the
  // proposed numbers when blank.
  std::string read(IMAGE_RECORD& r, const std::string& answers, int32_t& rc) {
    input(answers);
    // The first answer replaces this name, so no file called old.bsl has to exist.
    std::string name = "old.bsl";
    ConsoleCapture out;
    FIO_IN_BSL(false, name, rc, r, status);
    return out.text();
  }
  // The title and overload value are ones that no file supplies, so a test can tell whether a read
  // replaced them.
  static IMAGE_RECORD blank_record(int32_t x, int32_t y) {
    IMAGE_RECORD r = make_record(x, y, true);
    r.title = "Old title";
    r.overload_value = 99.0f;
    return r;
  }
};

using Bytes = std::vector<unsigned char>;

// A 100 x 50 region: the four header lines, a data file of 20,000 bytes
// named after the header, read back from element (1, 1).
TEST_F(Bsl, WritesHeaderAndDataAndReadsThemBack) {
  IMAGE_RECORD r = make_record(120, 60, false);
  // The region has 110 - 11 + 1 = 100 columns and 55 - 6 + 1 = 50 rows; at 4 bytes an element that
  // makes the 20,000 bytes expected below.
  r.roi = {11, 6, 110, 55};
  // The trailing blanks are there to be dropped: the header line ends right after "data".
  r.title = "Written data   ";
  const std::string header = path("A99000.BSL");
  input(header + "\n");
  int32_t rc = -9;
  {
    ConsoleCapture out;
    FIO_OUT_BSL(false, "", r, rc, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  const Bytes h = read_file(header);
  // Ten numbers, each right-aligned in 8 columns, make a line of 80 characters; the data file name
  // below is padded with 70 blanks to the same width.
  std::string third = "     100      50       1       1       0       0       0       0       0       0";
  EXPECT_EQ(std::string(h.begin(), h.end()),
            "Written data\n \n" + third + "\n" + "A99001.BSL" + std::string(70, ' ') + "\n");
  const Bytes d = read_file(path("A99001.BSL"));
  ASSERT_EQ(d.size(), 20000u);
  float first = 0.0f;
  std::memcpy(&first, d.data(), 4);
  EXPECT_EQ(first, r.data[r.index(11, 6)]);
  EXPECT_EQ(talvo::fileio_state().bsl.header_name, header);

  IMAGE_RECORD in = blank_record(128, 64);
  // After the header name, the two blank answers accept the proposed data set and image.
  const std::string text = read(in, header + "\n\n\n", rc);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  EXPECT_NE(text.find("INFO: Data-set (\"memory\") 1 contains  1 image(s) of    100 x     50 pixels"),
            std::string::npos)
      << text;
  EXPECT_EQ(in.size.x, 100);
  EXPECT_EQ(in.size.y, 50);
  // The title read back is the path of the data file, not the title that the header carries.
  EXPECT_EQ(in.title, path("A99001.BSL"));
  EXPECT_EQ(in.overload_value, 1.7e38f);
  EXPECT_EQ(in.y_axis_label, "Rows");
  // Axis values are pixel centres: index 99 is the hundredth column, which gives 99.5.
  EXPECT_EQ(in.XAXIS[99], 99.5f);
  // The far corner of the region, (110, 55) in the source, comes back as (100, 50), since the file
  // holds only the region.
  EXPECT_EQ(in.data[in.index(100, 50)], r.data[r.index(110, 55)]);
  EXPECT_EQ(in.variances[in.index(3, 4)], in.data[in.index(3, 4)]);
}

// Comments skipped, data sets and frames chosen, proposals stepping 1, 2, 3,
// 1, byte order and the three data types, larger data than the array.
TEST_F(Bsl, DataSetsFramesAndTypes) {
  make_files();
  const std::string header = path("B01000.BSL");
  int32_t rc = -9;
  // Only the image number is left blank. Each read stores its number in last_image and the next
  // proposal follows from it, returning to 1 after image 3. Image 2, for example, must hold 200 at
  // (1, 1) and 205 at (3, 2).
  for (int32_t frame : {1, 2, 3, 1}) {
    IMAGE_RECORD in = blank_record(4, 4);
    read(in, header + "\n1\n\n", rc);
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(talvo::fileio_state().bsl.last_image, frame);
    EXPECT_EQ(in.data[in.index(1, 1)], 100.0f * static_cast<float>(frame));
    EXPECT_EQ(in.data[in.index(3, 2)], 100.0f * static_cast<float>(frame) + 5.0f);
  }
  IMAGE_RECORD in = blank_record(4, 4);
  read(in, header + "\n2\n1\n", rc);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(in.data[in.index(1, 1)], -1.0f);
  EXPECT_EQ(in.data[in.index(2, 2)], 32767.0f);
  read(in, header + "\n3\n1\n", rc);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(in.data[in.index(2, 1)], -2.25f);

  IMAGE_RECORD small = blank_record(2, 1);
  const std::string text = read(small, header + "\n1\n1\n", rc);
  EXPECT_NE(text.find("WARNING: Internal dimensions are too small to input all of the data"), std::string::npos);
  EXPECT_EQ(small.size.x, 2);
  EXPECT_EQ(small.data[1], 101.0f);

  // 65535 is above the signed 16-bit maximum of 32767 seen in data set 2, so this file tells
  // unsigned values from signed ones.
  IMAGE_RECORD u = blank_record(2, 1);
  read(u, path("B02000.BSL") + "\n1\n1\n", rc);
  EXPECT_EQ(u.data[0], 65535.0f);
}

// Refused headers and a missing or short data file leave the record as it
// was; an escape at the name gives -1 with a good status.
TEST_F(Bsl, RefusalsLeaveTheRecord) {
  make_files();
  struct Case {
    const char* file;
    const char* message;
    // Compared only when the status is expected to stay good; for short_data.BSL the bad status is
    // itself the result.
    int32_t code;
    bool status_good;
  } cases[] = {
      {"bad_x.BSL", "WARNING: Could not input number of X-pixels", -1, true},
      {"bad_type_token.BSL", "WARNING: Could not input data type", -1, true},
      {"type7.BSL", "WARNING: File data type not presently supported", -1, true},
      {"missing_data.BSL", "WARNING: Error in opening binary image file:", 3, true},
      {"short_data.BSL", "", -1, false},
  };
  for (const auto& c : cases) {
    IMAGE_RECORD in = blank_record(4, 3);
    const IMAGE_RECORD before = in;
    int32_t rc = -9;
    // The status belongs to the fixture and outlives a case, so it is cleared before every read
    // that must start good.
    status = STATUS_GOOD;
    const std::string text = read(in, path(c.file) + "\n1\n1\n", rc);
    EXPECT_EQ(status == STATUS_GOOD, c.status_good) << c.file;
    if (c.status_good) {
      EXPECT_EQ(rc, c.code) << c.file;
    }
    EXPECT_NE(text.find(c.message), std::string::npos) << c.file << "\n" << text;
    EXPECT_EQ(in.data, before.data) << c.file;
    EXPECT_EQ(in.title, "Old title") << c.file;
    EXPECT_EQ(in.overload_value, 99.0f) << c.file;
    // Keeps a unit that a refused read left open from carrying over into the next case.
    unit_close_all();
  }
  status = STATUS_GOOD;
  IMAGE_RECORD in = blank_record(4, 3);
  int32_t rc = -9;
  // A single backslash is the escape answer; the C++ literal needs two.
  read(in, "\\\n", rc);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, -1);
}

TEST_F(Bsl, GraphicalOutputProposesAHeaderNameFromTheInput) {
  IMAGE_RECORD r = make_record(4, 2, false);
  int32_t rc = -9;
  {
    ChosenFile chosen(path("B12000.BSL"));
    ConsoleCapture quiet;
    FIO_OUT_BSL(true, "/data/image_1.tif", r, rc, status);
    // The proposal keeps the first letter of image_1.tif and its number as two digits, followed by
    // 000: i01000.bsl.
    EXPECT_EQ(chosen.offered, "i01000.bsl");
    EXPECT_EQ(chosen.prompts, std::vector<std::string>{"NAME OF BSL/OTOKO OUTPUT FILE"});
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  // 4 x 2 elements of 4 bytes are 32 bytes, in the file whose last digit is one above the
  // header's.
  EXPECT_EQ(read_file(path("B12001.BSL")).size(), 32u);
  ChosenFile cancelled("");
  FIO_OUT_BSL(true, "/data/image_1.tif", r, rc, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 1);
}

// The graphical input asks for the data set and the image in the graphics
// window; an escape there leaves the record as it was.
TEST_F(Bsl, GraphicalChoiceOfDataSetAndImage) {
  make_files();
  std::string name = path("B01000.BSL");
  int32_t rc = -9;
  IMAGE_RECORD in = blank_record(4, 4);
  // The name is passed in already, so the answers begin with the data set: 2, then image 1.
  input("2\n1\n");
  {
    ConsoleCapture out;
    FIO_IN_BSL(true, name, rc, in, status);
    ASSERT_EQ(status, STATUS_GOOD) << out.text();
    EXPECT_NE(out.text().find("DATA-SET (\"MEMORY\") NUMBER (Range: 1 to 3)"), std::string::npos) << out.text();
  }
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(in.data[in.index(1, 1)], -1.0f);
  EXPECT_EQ(in.data[in.index(2, 2)], 32767.0f);

  IMAGE_RECORD again = blank_record(4, 4);
  const IMAGE_RECORD before = again;
  input("1\n\\\n");
  {
    ConsoleCapture quiet;
    FIO_IN_BSL(true, name, rc, again, status);
  }
  // Unlike an escape at the name in the keyboard dialogue, an escape at the image number comes
  // back as a status.
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(again.data, before.data);
  EXPECT_EQ(again.title, "Old title");
}

}  // namespace
}  // namespace talvo::test::bsl_format_test
