#include "fileio/detector/vasko_format.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <filesystem>

#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/detector/mdf_header.h"
#include "support/chosen_file.h"
#include "fileio_fixture.h"
#include "script_files.h"

namespace talvo::test::vasko_format_test {
namespace {

class Vasko : public FileioRun {
 protected:
  void make_files() {
    if (!copy_script_files("make_vasko_files.py", dir_)) GTEST_SKIP() << "python3 is not installed";
  }
  // Writes the record's region of interest through the keyboard dialogue.
  std::string write(const IMAGE_RECORD& r, const std::string& name, int32_t& rc) {
    input(name + "\n");
    EXPERIMENT_RECORD ex;
    std::string out_name = "talvo.mdf";
    ConsoleCapture out;
    FIO_OUT_VASKO(false, "", r, ex, out_name, rc, status);
    return out.text();
  }
  // Reads a file through the keyboard dialogue, asking for the image number.
  std::string read(IMAGE_RECORD& r, const std::string& name, int32_t image, int32_t& rc) {
    input(name + "\n" + std::to_string(image) + "\n");
    EXPERIMENT_RECORD ex;
    std::string file = "old.mdf";
    ConsoleCapture out;
    FIO_IN_VASKO(false, file, r, ex, rc, status);
    return out.text();
  }
  static IMAGE_RECORD blank_record(int32_t x, int32_t y) {
    IMAGE_RECORD r = make_record(x, y, true);
    r.title = "Old title";
    r.overload_value = 99.0f;
    return r;
  }
};

using Bytes = std::vector<unsigned char>;

float float_at(const Bytes& b, std::size_t offset) {
  float v = 0.0f;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

// A 100 x 50 region of a larger array: the exact header, 21,024 bytes, the
// region's rows in order; read back bit for bit from element (1, 1).
TEST_F(Vasko, WritesExactHeaderAndReadsItBack) {
  IMAGE_RECORD r = make_record(120, 60, false);
  r.data[r.index(11, 6)] = 1.0e-40f;  // a subnormal survives unchanged
  r.roi = {11, 6, 110, 55};
  int32_t rc = -9;
  const std::string file = path("out.mdf");
  write(r, file, rc);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  const Bytes b = read_file(file);
  ASSERT_EQ(b.size(), 21024u);
  const std::string lines =
      "{\nHeaderID = MH:000001:000000:000000;\nImage = 1;\nByteOrder = LowByteFirst;\n"
      "DataType = FLOATVALUE;\nDim_1 = 100;\nDim_2 = 50;\nSize = 20000;\n";
  const std::string expected = lines + std::string(1022 - lines.size(), ' ') + "}\n";
  EXPECT_EQ(std::string(b.begin(), b.begin() + 1024), expected);
  EXPECT_EQ(float_at(b, 1024), r.data[r.index(11, 6)]);
  EXPECT_EQ(float_at(b, 1024 + 4 * 100), r.data[r.index(11, 7)]);
  EXPECT_EQ(float_at(b, b.size() - 4), r.data[r.index(110, 55)]);

  IMAGE_RECORD in = blank_record(128, 64);
  read(in, file, 1, rc);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(in.defined);
  EXPECT_EQ(in.size.x, 100);
  EXPECT_EQ(in.size.y, 50);
  EXPECT_EQ(in.title, file);
  EXPECT_EQ(in.overload_value, 1.7e38f);
  EXPECT_EQ(in.x_axis_label, "Columns");
  EXPECT_EQ(in.y_axis_label, "Rows");
  EXPECT_EQ(in.z_axis_label, "Intensity");
  EXPECT_EQ(in.image_type, 1);
  EXPECT_EQ(in.XAXIS[0], 0.5f);
  EXPECT_EQ(in.YAXIS[49], 49.5f);
  bool same = true;
  for (int32_t y = 1; y <= 50; ++y)
    for (int32_t x = 1; x <= 100; ++x) {
      const float a = r.data[r.index(x + 10, y + 5)];
      const float c = in.data[in.index(x, y)];
      same = same && std::memcmp(&a, &c, 4) == 0 && std::memcmp(&c, &in.variances[in.index(x, y)], 4) == 0;
    }
  EXPECT_TRUE(same);
  EXPECT_EQ(in.roi.x_end, 100);
  EXPECT_EQ(in.roi.y_end, 50);
  // Elements outside the block keep their values.
  EXPECT_EQ(in.data[in.index(101, 1)], make_record(128, 64, false).data[in.index(101, 1)]);
}

// An array smaller than the file's image takes the first columns of the
// first rows.
TEST_F(Vasko, SmallerArrayTakesFirstBlock) {
  IMAGE_RECORD r = make_record(5, 4, false);
  int32_t rc = -9;
  write(r, path("a.mdf"), rc);
  IMAGE_RECORD in = blank_record(3, 2);
  read(in, path("a.mdf"), 1, rc);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(in.size.x, 3);
  EXPECT_EQ(in.size.y, 2);
  EXPECT_EQ(in.data[in.index(3, 2)], r.data[r.index(3, 2)]);
}

// Several images in one file: the search writes one line per skipped
// section; keys and values in any case, blanks and CR LF line ends; a title
// and type read in a skipped section stay unless given again.
TEST_F(Vasko, SectionsAndHeaderSyntax) {
  make_files();
  int32_t rc = -9;
  IMAGE_RECORD in = blank_record(8, 4);
  std::string text = read(in, path("two.mdf"), 2, rc);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text.find("INFO: \"Image\" number        1 has been found, continuing search ...\n") !=
                std::string::npos,
            true)
      << text;
  EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
  EXPECT_EQ(in.size.x, 4);
  EXPECT_EQ(in.size.y, 2);
  const float expected[] = {0, 1, 2, 250, 255, 7, 8, 9};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(in.data[in.index(i % 4 + 1, i / 4 + 1)], expected[i]);
  EXPECT_EQ(in.overload_value, 256.0f);
  EXPECT_EQ(in.title, "First Section");

  in = blank_record(8, 4);
  read(in, path("two.mdf"), 1, rc);
  ASSERT_EQ(status, STATUS_GOOD);
  const float shorts[] = {1, -2, 300, 4, 5, -6};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(in.data[in.index(i % 3 + 1, i / 3 + 1)], shorts[i]);
  EXPECT_EQ(in.overload_value, 32767.0f);

  // The graphical input takes the first section that carries an "Image" key.
  in = blank_record(8, 4);
  std::string name = path("two.mdf");
  EXPERIMENT_RECORD ex;
  FIO_IN_VASKO(true, name, in, ex, rc, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(in.size.x, 3);
}

// Every image of a file is reachable, though the data before it hold the
// byte "{" (as real-valued data nearly always do): each section skipped is
// stepped over by its "Size". A "Size" reaching past the end of the file
// leaves the search to scan on from the section's first data byte.
TEST_F(Vasko, ImagesBehindDataHoldingABraceAreFound) {
  make_files();
  struct Case {
    const char* file;
    int32_t image;
    std::vector<float> values;
    int skipped;
  } cases[] = {
      {"braces.mdf", 1, {1.5f, 251.0f, -2.0f, 3.25f}, 0},
      {"braces.mdf", 2, {251.0f, 8.5f}, 1},
      {"braces.mdf", 3, {-1.0f, 251.0f, 251.0f}, 2},
      {"oversize.mdf", 2, {6.5f}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " image " + std::to_string(c.image));
    IMAGE_RECORD in = blank_record(6, 2);
    int32_t rc = -9;
    const std::string text = read(in, path(c.file), c.image, rc);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(rc, 0) << text;
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
    int infos = 0;
    for (std::size_t at = text.find("has been found, continuing search"); at != std::string::npos;
         at = text.find("has been found, continuing search", at + 1))
      ++infos;
    EXPECT_EQ(infos, c.skipped) << text;
    ASSERT_EQ(in.size.x, static_cast<int32_t>(c.values.size()));
    EXPECT_EQ(in.size.y, 1);
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(in.data[in.index(static_cast<int32_t>(i) + 1, 1)], c.values[i]);
    unit_close_all();
  }
  // Past the last image the search ends at the end of the file.
  IMAGE_RECORD in = blank_record(6, 2);
  int32_t rc = -9;
  const std::string text = read(in, path("braces.mdf"), 4, rc);
  EXPECT_EQ(rc, 5);
  EXPECT_NE(text.find("WARNING: Error in reading start of header: image not input"), std::string::npos) << text;
  EXPECT_EQ(in.title, "Old title");
}

// Element types and byte orders.
TEST_F(Vasko, ElementTypes) {
  make_files();
  struct Case {
    const char* file;
    float first;
    float second;
    float overload;
  } cases[] = {
      {"int64.mdf", -5.0f, 8589934592.0f, 2147483648.0f},
      {"uint32.mdf", 7.0f, 4.0e9f, 4294967296.0f},
      {"float_be.mdf", 2.5f, -1.0e-3f, 1.7e38f},
  };
  for (const auto& c : cases) {
    IMAGE_RECORD in = blank_record(4, 4);
    int32_t rc = -9;
    read(in, path(c.file), 1, rc);
    ASSERT_EQ(status, STATUS_GOOD) << c.file;
    EXPECT_EQ(rc, 0) << c.file;
    EXPECT_EQ(in.data[0], c.first) << c.file;
    EXPECT_EQ(in.data[1], c.second) << c.file;
    EXPECT_EQ(in.overload_value, c.overload) << c.file;
  }
}

// Refused and damaged files: the message, return code 5, and the record as
// it was (data, size, title, overload value).
TEST_F(Vasko, RefusalsLeaveTheRecord) {
  make_files();
  struct Case {
    const char* file;
    int32_t image;
    const char* message;
    bool status_good;
  } cases[] = {
      {"compressed.mdf", 1, "WARNING: The image data in this file has been written using a compression", true},
      {"double.mdf", 1, "WARNING: The image data in this file has been written using an unsupported", true},
      {"nosize.mdf", 2, "        \"Image\" number        1 was the last found", true},
      {"two.mdf", 3, "WARNING: Error in reading start of header: image not input", true},
      {"cut_key.mdf", 1, "WARNING: Error in reading keyword", true},
      {"cut_value.mdf", 1, "WARNING: Error in reading key value", true},
      {"no_brace.mdf", 1, "WARNING: Error in reading start of header: image not input", true},
      {"empty.mdf", 1, "WARNING: Error in reading start of header: image not input", true},
      {"short_data.mdf", 1, "", false},
  };
  for (const auto& c : cases) {
    IMAGE_RECORD in = blank_record(6, 5);
    in.size = {2, 2};
    const IMAGE_RECORD before = in;
    int32_t rc = -9;
    status = STATUS_GOOD;
    const std::string text = read(in, path(c.file), c.image, rc);
    EXPECT_EQ(status == STATUS_GOOD, c.status_good) << c.file;
    EXPECT_EQ(rc, 5) << c.file;
    EXPECT_NE(text.find(c.message), std::string::npos) << c.file << "\n" << text;
    EXPECT_EQ(in.data, before.data) << c.file;
    EXPECT_EQ(in.size.x, 2) << c.file;
    EXPECT_EQ(in.title, "Old title") << c.file;
    EXPECT_EQ(in.overload_value, 99.0f) << c.file;
    EXPECT_EQ(in.XAXIS, before.XAXIS) << c.file;
    unit_close_all();
  }
}

// The header builder: an empty header, exact lines, a blank key refused, a
// line that no longer fits refused without writing past the block.
TEST_F(Vasko, HeaderBuilder) {
  int32_t rc = 0;
  FIO_HEADER_START(0, rc);
  auto& h = talvo::fileio_state().mdf_header;
  EXPECT_EQ(h.fill, 2);
  FIO_ADD_VASKOINTEGER(0, "Dim_1", 2048, status);
  FIO_ADD_VASKOSTRING(0, "DataType   ", "FLOATVALUE   ", status);
  FIO_ADD_VASKOSTRING(0, "Blank", "   ", status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(std::string(h.block.data(), static_cast<std::size_t>(h.fill)),
            "{\nDim_1 = 2048;\nDataType = FLOATVALUE;\nBlank = ;\n");
  FIO_ADD_VASKOSTRING(0, "   ", "x", status);
  EXPECT_EQ(status, FIO_BASE + 33);
  status = STATUS_GOOD;
  const std::string long_value(131, 'v');
  int32_t lines = 0;
  while (status == STATUS_GOOD && lines < 20) {
    FIO_ADD_VASKOSTRING(0, "Key", long_value + "cut", status);
    ++lines;
  }
  EXPECT_EQ(status, FIO_BASE + 34);
  EXPECT_LE(h.fill, 1022);
  EXPECT_EQ(std::string(h.block.data() + 49, 139), "Key = " + long_value + ";\n");

  // An empty header as written: "{", line feed, 1020 blanks, "}", line feed.
  status = STATUS_GOOD;
  int32_t unit = 0;
  FIO_FILEOPEN(path("h.mdf"), "WRITE", rc, unit, status);
  FIO_HEADER_START(unit, rc);
  FIO_HEADER_END(unit, rc);
  EXPECT_EQ(rc, 0);
  // A region with x_end below x_start writes nothing.
  IMAGE_RECORD r = make_record(3, 2, false);
  {
    ConsoleCapture quiet;
    FIO_OUT_2DR4(unit, r.dim, {3, 1, 2, 2}, r.data.data(), status);
  }
  EXPECT_EQ(status, FIO_BASE + 5);
  status = STATUS_GOOD;
  FIO_OUT_2DR4(unit, r.dim, {1, 1, 3, 2}, r.data.data(), status);
  fio_fileclosec(unit, rc);
  const Bytes b = read_file(path("h.mdf"));
  ASSERT_EQ(b.size(), 1024u + 24u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 1024), "{\n" + std::string(1020, ' ') + "}\n");
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(float_at(b, 1024 + 4 * i), r.data[i]);
}

TEST_F(Vasko, GraphicalOutputOffersTheInputsNameOrTheFileSelection) {
  IMAGE_RECORD r = make_record(3, 2, false);
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  std::string out_name;
  {
    ChosenFile chosen(path("g.mdf"), false);
    FIO_OUT_VASKO(true, "/data/frame_2.img", r, ex, out_name, rc, status);
    EXPECT_EQ(chosen.question, std::vector<std::string>{"USE:  frame_2.mdf"});
    EXPECT_EQ(chosen.prompts, (std::vector<std::string>{"SELECT OUTPUT FILE FOR", "\"VASKO\" FORMAT"}));
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out_name, path("g.mdf"));
  EXPECT_TRUE(std::filesystem::exists(path("g.mdf")));
  ChosenFile cancelled("", false);
  FIO_OUT_VASKO(true, "/data/frame_3.img", r, ex, out_name, rc, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 1);
}

}  // namespace
}  // namespace talvo::test::vasko_format_test
