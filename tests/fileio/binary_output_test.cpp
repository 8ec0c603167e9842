#include "fileio/detector/binary_output.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/detector/binary_input.h"
#include "fileio_fixture.h"
#include "gui_script.h"
#include "support/file_size_limit.h"

namespace talvo::test::binary_output_test {
namespace {

std::string python() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

class BinaryOutput : public FileioRun {
 protected:
  // Writes through the keyboard dialogue with the given answers.
  std::string write(const IMAGE_RECORD& r, int32_t bytes, bool header, const std::string& answers, int32_t& rc) {
    input(answers);
    EXPERIMENT_RECORD ex;
    ex.x_pixel_size = ex.y_pixel_size = 1.0e-4f;
    ConsoleCapture out;
    FIO_OUT_BINARY(false, "", r, ex, header, bytes, rc, status);
    return out.text();
  }
  static IMAGE_RECORD region_3x2(image_array<float> values) {
    IMAGE_RECORD r = make_record(3, 2, false);
    r.data = std::move(values);
    return r;
  }
};

using Bytes = std::vector<unsigned char>;

// Two-byte output of a 3 x 2 region: each 6-byte row is one record that
// occupies 8 bytes of the file; scaling and byte order as chosen.
TEST_F(BinaryOutput, TwoByteRecordsScalingAndByteOrder) {
  struct Case {
    std::string big_endian;
    std::string highest;
    Bytes expected;
  };
  const std::vector<Case> cases = {
      {"NO", "", {0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 4, 0, 0xFF, 0xFF, 0, 0}},
      {"NO", "131070", {0, 0, 1, 0, 1, 0, 0, 0, 2, 0, 2, 0, 0, 0x80, 0, 0}},
      {"YES", "", {0, 0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 4, 0xFF, 0xFF, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.big_endian + " " + c.highest);
    const std::string file = path("img.bin");
    int32_t rc = -9;
    std::string text =
        write(region_3x2({0, 1, 2, 3, 4, 65535}), 2, false, file + "\n\n\n" + c.big_endian + "\n\n" + c.highest + "\n", rc);
    ASSERT_EQ(rc, 0) << text;
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(read_file(file), c.expected);
    EXPECT_EQ(text.rfind("INFO: Data region is      3 *      2 pixels\n", 0), 0u) << text;
  }
}

// An output file that cannot be had: a home folder of no user, or a
// folder that does not exist. Warned of on the console, a failure given
// back and nothing written.
TEST_F(BinaryOutput, UnreachableFileIsWarnedOf) {
  struct Case {
    std::string file;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"~talvo_no_such_user/img.bin", "WARNING: Problem with file directory path (directory doesn't exist ?)"},
      {path("no_such_folder/img.bin"), "WARNING: The binary file \"" + path("no_such_folder/img.bin") +
                                          "\" cannot be written: the folder \"" + path("no_such_folder") +
                                          "\" does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    status = STATUS_GOOD;
    int32_t rc = 0;
    const std::string text = write(region_3x2({0, 1, 2, 3, 4, 5}), 2, false, c.file + "\n\n\n\n\n\n", rc);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_NE(rc, 0);
    EXPECT_NE(text.find(c.warning), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(path("no_such_folder")));
  }
}

// A 100-wide row in 256-byte records: padded, each row fills one record
// whose last 56 bytes are zero; unpadded, rows run on and the last record
// is completed with zeros.
TEST_F(BinaryOutput, PaddedAndRunOnRecords) {
  IMAGE_RECORD r = make_record(100, 3, false);
  for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>(i + 1);
  for (bool pad : {true, false}) {
    SCOPED_TRACE(pad);
    const std::string file = path(pad ? "pad.bin" : "run.bin");
    int32_t rc = -9;
    std::string text = write(r, 2, false, file + "\n256\n" + (pad ? "YES" : "NO") + "\n\nNO\n\n\n", rc);
    ASSERT_EQ(rc, 0) << text;
    Bytes b = read_file(file);
    if (pad) {
      ASSERT_EQ(b.size(), 3u * 256u);
      for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(b[static_cast<std::size_t>(row * 256)], row * 100 + 1);
        for (int k = 200; k < 256; ++k) EXPECT_EQ(b[static_cast<std::size_t>(row * 256 + k)], 0);
      }
    } else {
      ASSERT_EQ(b.size(), 3u * 256u);  // 600 bytes of values in three records
      EXPECT_EQ(b[256], 129);          // value 129 starts the second record
      EXPECT_EQ(b[598], 44);           // 300 = 0x012C
      EXPECT_EQ(b[599], 1);
      for (std::size_t k = 600; k < b.size(); ++k) EXPECT_EQ(b[k], 0);
    }
  }
}

// Records before the first record of an existing file stay; the file ends
// after the last record written.
TEST_F(BinaryOutput, FirstRecordKeepsTheRecordsBeforeIt) {
  const std::string file = path("head.bin");
  write_file(file, Bytes(40, 0xAA));
  int32_t rc = -9;
  std::string text = write(region_3x2({0, 1, 2, 3, 4, 5}), 2, false, file + "\n\n3\nNO\n\n\n", rc);
  ASSERT_EQ(rc, 0) << text;
  Bytes b = read_file(file);
  ASSERT_EQ(b.size(), 32u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 16), Bytes(16, 0xAA));
  EXPECT_EQ(Bytes(b.begin() + 16, b.end()), (Bytes{0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 4, 0, 5, 0, 0, 0}));
}

TEST_F(BinaryOutput, FourByteValuesAreSymmetricAboutZero) {
  const std::string file = path("four.bin");
  int32_t rc = -9;
  std::string text = write(region_3x2({-4, 1, 2, 0, -1, 2}), 4, true, file + "\n\n\nNO\n-4\n2\n", rc);
  ASSERT_EQ(rc, 0) << text;
  Bytes b = read_file(file);
  ASSERT_EQ(b.size(), 24u);
  auto word = [&](int i) {
    int32_t v;
    std::memcpy(&v, b.data() + 4 * i, 4);
    return v;
  };
  EXPECT_EQ(word(0), -2147483647);
  EXPECT_EQ(word(1), 536870912);
  EXPECT_EQ(word(2), 1073741824);
  EXPECT_EQ(word(4), -536870912);
  // The header describes 4-byte output as signed.
  std::ifstream info(file + ".info");
  std::string line;
  std::getline(info, line);
  std::getline(info, line);
  std::getline(info, line);
  EXPECT_EQ(line, "Integer data: Number of bytes per pixel =  4 (signed)  ");
}

// Written in every element size and byte order, described by its header
// file, and read back by the binary input with the header's defaults; numpy
// reads the same bytes independently.
TEST_F(BinaryOutput, RoundTripThroughTheHeaderAndNumpy) {
  const bool numpy = std::system((python() + " -c 'import numpy' 2>/dev/null").c_str()) == 0;
  struct Case {
    int32_t bytes;
    bool big_endian;
    const char* numpy_type;
  };
  for (const Case c : {Case{2, false, "<u2"}, Case{2, true, ">u2"}, Case{4, false, "<i4"}, Case{4, true, ">i4"}}) {
    SCOPED_TRACE(std::string(c.numpy_type));
    fileio_state_reset_for_tests();
    IMAGE_RECORD r = make_record(5, 4, false);
    for (std::size_t i = 0; i < r.data.size(); ++i)
      r.data[i] = static_cast<float>(i * 1000) * (c.bytes == 4 && i % 2 == 1 ? -1.0f : 1.0f);
    r.roi = {2, 2, 5, 4};
    const std::string file = path("image.bin");
    int32_t rc = -9;
    std::string text = write(r, c.bytes, true, file + "\n\n\n" + (c.big_endian ? "YES" : "NO") + "\n\n\n", rc);
    ASSERT_EQ(rc, 0) << text;
    ASSERT_TRUE(std::filesystem::exists(file + ".info"));

    IMAGE_RECORD back = make_record(6, 6, false);
    EXPERIMENT_RECORD ex;
    // File name, then the defaults the header gave for every question.
    input(file + "\n\n\n\n\n\n");
    {
      ConsoleCapture out;
      FIO_IN_BINARY(false, true, "", rc, back, ex, status);
      ASSERT_EQ(rc, 0) << out.text();
    }
    ASSERT_EQ(back.size.x, 4);
    ASSERT_EQ(back.size.y, 3);
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 4; ++x) EXPECT_EQ(back.data[back.index(x, y)], r.data[r.index(x + 1, y + 1)]);
    EXPECT_FLOAT_EQ(ex.x_pixel_size, 1.0e-4f);

    if (!numpy) continue;
    const std::string check = python() + " -c \"import numpy as np, sys; a = np.fromfile('" + file +
                              "', dtype='" + c.numpy_type + "').reshape(3, 4); "
                              "s = -1 if " + (c.bytes == 4 ? "True" : "False") + " else 1; "
                              "e = np.array([[(y * 5 + x) * 1000 * (s if (y * 5 + x) % 2 else 1) "
                              "for x in range(1, 5)] for y in range(1, 4)]); "
                              "sys.exit(0 if (a == e).all() else 1)\"";
    EXPECT_EQ(std::system(check.c_str()), 0);
  }
  if (!numpy) GTEST_SKIP() << "python3-numpy is not installed";
}

TEST_F(BinaryOutput, RefusedArgumentsAndEscape) {
  IMAGE_RECORD r = make_record(3, 2, false);
  int32_t rc = -9;
  write(r, 3, false, "", rc);
  EXPECT_EQ(status, FIO_BASE + 17);
  status = STATUS_GOOD;
  IO_STATUS_RESET(status);
  r.roi.x_end = 4;
  write(r, 2, false, "", rc);
  EXPECT_EQ(status, FIO_BASE + 5);
  IO_STATUS_RESET(status);
  r.roi.x_end = 3;
  write(r, 2, false, path("never.bin") + "\n", rc);  // input ends: escape
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_FALSE(std::filesystem::exists(path("never.bin")));
}

}  // namespace
}  // namespace talvo::test::binary_output_test

namespace talvo::test::binary_output_test {
namespace {

// The graphical form: the file proposed from the input's name in the
// current folder, the data's range proposed for the scaling, the header
// file always written; a "CANCEL" writes nothing and keeps the last name.
class BinaryForm : public BinaryOutput {
 protected:
  std::string write_graphical(const IMAGE_RECORD& r, const std::string& answers, int32_t& rc) {
    input(answers);
    const WorkingFolder here(dir_);
    ConsoleCapture out;
    FIO_OUT_BINARY(true, "/data/image_9.tif", r, EXPERIMENT_RECORD{}, true, 2, rc, status);
    return out.text();
  }
};

TEST_F(BinaryForm, DefaultsWriteTheRegionWithItsHeaderFile) {
  GuiScript boxes;
  int32_t rc = -9;
  // "BIG ENDIAN" toggles the kept choice (big endian) to little endian.
  const std::string text = write_graphical(region_3x2({0, 1, 2, 3, 4, 65535}), "BIG ENDIAN\nO.K.\n", rc);
  ASSERT_EQ(status, STATUS_GOOD) << text;
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("INFO: Data minimum value =   0.000000\n"
                      "INFO: Data maximum value =   65535.00\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(read_file(path("image_9.bin")), (Bytes{0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 4, 0, 0xFF, 0xFF, 0, 0}));
  EXPECT_NE(text_of(path("image_9.bin.info")).find("(unsigned)"), std::string::npos);
  EXPECT_TRUE(boxes.warnings.empty());
  EXPECT_EQ(fileio_state().binary_output.file_name, "image_9.bin");
  EXPECT_FALSE(fileio_state().binary_output.big_endian);
}

// Equal limits are refused: the form comes back with the range proposed
// anew and the other edited values kept.
TEST_F(BinaryForm, InvalidRangeShowsTheFormAgain) {
  GuiScript boxes;
  int32_t rc = -9;
  const std::string text = write_graphical(region_3x2({0, 1, 2, 3, 4, 65535}),
                                           "RECORD LEN.\n12\nLOWER RANGE\n7\nUPPER RANGE\n7\nO.K.\nO.K.\n", rc);
  ASSERT_EQ(status, STATUS_GOOD) << text;
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(boxes.warnings, (std::vector<std::vector<std::string>>{{"THE SCALING RANGE IS INVALID"}}));
  std::size_t shown = 0;
  for (std::size_t at = 0; (at = text.find("INFO: Data maximum value =", at)) != std::string::npos; ++at) ++shown;
  EXPECT_EQ(shown, 2u);
  // Records of 12 bytes, each row padded with zeros; big endian.
  EXPECT_EQ(read_file(path("image_9.bin")),
            (Bytes{0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 4, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));
}

TEST_F(BinaryForm, CancelWritesNothing) {
  GuiScript boxes;
  int32_t rc = -9;
  write_graphical(region_3x2({0, 1, 2, 3, 4, 5}), "BIG ENDIAN\nCANCEL\n", rc);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(rc, -1);
  EXPECT_FALSE(std::filesystem::exists(path("image_9.bin")));
  EXPECT_EQ(fileio_state().binary_output.file_name, "talvo.bin");
  EXPECT_TRUE(fileio_state().binary_output.big_endian);
}

}  // namespace
}  // namespace talvo::test::binary_output_test

namespace talvo::test::binary_output_test {
namespace {

// The header file describes the data written, from the keyboard and from
// the graphical form alike: it is made beside the file the data went into
// (a link's end, not the link), only when the data were written (a failed
// write keeps the old data and their old header), and never for a device.
TEST_F(BinaryForm, TheHeaderLiesBesideTheDataWrittenAndOnlyWhenWritten) {
  const std::string no_header = "INFO: No header file is made: the data went into \"/dev/null\", which is not a file";
  struct Case {
    const char* name;
    std::string output;         // the name given
    std::string data;           // the file the data go into, where a header is made
    std::string absent;         // a header that must not be made
    bool fails;                 // the data write fails
  };
  const Case cases[] = {
      {"a file", path("plain.bin"), path("plain.bin"), "", false},
      {"a link", path("link.bin"), path("data/real.bin"), path("link.bin.info"), false},
      {"a device", "/dev/null", "", "/dev/null.info", false},
      {"a full disk", path("old.bin"), "", "", true},
  };
  // 40 x 40 two-byte values: 3200 bytes, past the limit of the full disk.
  IMAGE_RECORD r = make_record(40, 40, false);
  for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>(i);
  for (const bool graphical : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(graphical ? "graphical " : "keyboard ") + c.name);
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directories(dir_ / "data");
      std::filesystem::create_symlink("data/real.bin", path("link.bin"));
      write_text(path("old.bin"), "old data\n");
      write_text(path("old.bin.info"), "old header\n");
      status = STATUS_GOOD;
      int32_t rc = -9;
      std::string text;
      {
        std::unique_ptr<FileSizeLimit> full_disk;
        if (c.fails) full_disk = std::make_unique<FileSizeLimit>(2048);
        if (graphical) {
          GuiScript boxes;
          text = write_graphical(r, "FILE NAME\n" + c.output + "\nO.K.\n", rc);
        } else {
          text = write(r, 2, true, c.output + "\n\n\n\n\n\n", rc);
        }
      }
      EXPECT_EQ(status, STATUS_GOOD) << text;
      EXPECT_EQ(rc, c.fails ? 1 : 0) << text;
      if (!c.data.empty()) {
        EXPECT_EQ(read_file(c.data).size(), 3200u);
        const std::string header = text_of(c.data + ".info");
        EXPECT_EQ(header.substr(0, header.find('\n')),
                  "Name of binary file containing image data = " + std::filesystem::path(c.data).filename().string());
      }
      if (!c.absent.empty()) EXPECT_FALSE(std::filesystem::exists(c.absent));
      EXPECT_EQ(text.find(no_header) != std::string::npos, c.output == "/dev/null") << text;
      EXPECT_EQ(text_of(path("old.bin")), "old data\n");
      EXPECT_EQ(text_of(path("old.bin.info")), "old header\n");
      std::vector<std::string> entries = {"data", "link.bin", "old.bin", "old.bin.info"};
      if (c.data == path("plain.bin")) entries.insert(entries.end(), {"plain.bin", "plain.bin.info"});
      EXPECT_EQ(folder_entries(dir_), entries);
    }
  }
  std::error_code ignored;
  std::filesystem::remove("/dev/null.info", ignored);
}

}  // namespace
}  // namespace talvo::test::binary_output_test
