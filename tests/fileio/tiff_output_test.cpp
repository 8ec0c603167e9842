/*
 * Tests the TIFF writer through its dialogue and through its lower-level entry writers, then
 * checks the output byte by byte, by reading it back, and with outside tools. A test typically
 * fills an image record, queues the answers, calls the writer and inspects the bytes and console
 * text. The files have a 512-byte header block, then the pixels with the highest row first, padded
 * with zeros to a multiple of 512 bytes. Offsets in the checks follow from that layout. The
 * fixture's status carries over between calls in a test, so it is reset after an expected failure
 * before the next call.
 */
#include "fileio/detector/tiff_output.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/detector/tiff_input.h"
#include "support/chosen_file.h"
#include "fileio_fixture.h"

namespace talvo::test::tiff_output_test {
namespace {

// Reads little-endian and does not check the range, so a test asserts the file size before it uses
// fixed offsets.
uint32_t u16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t u32(const std::vector<unsigned char>& b, std::size_t at) {
  // The cast comes before the shift because a top byte of 128 or more, shifted by 24 as a signed
  // int, would not fit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class TiffOutput : public FileioRun {
 protected:
  // The two pixel sizes differ so that swapped x and y resolutions would show up in the directory.
  void SetUp() override {
    FileioRun::SetUp();
    ex.x_pixel_size = 1.0e-4f;
    ex.y_pixel_size = 2.0e-4f;
  }
  // Writes through the keyboard dialogue with the answers after the file
  // name; the console text is kept and the file's bytes returned.
  std::vector<unsigned char> write(const std::string& name, const IMAGE_RECORD& data, const std::string& answers,
                                   int32_t& type) {
    // The type works both ways: on entry it is the default offered at the type menu, on return it
    // is the type chosen. An empty name queues an empty first answer, which accepts the offered
    // file name.
    input(name + "\n" + answers);
    ConsoleCapture out;
    FIO_OUT_TIFF(false, "input.dat", data, ex, type, status);
    console = out.text();
    return read_file(name);
  }
  EXPERIMENT_RECORD ex;
  std::string console;
};

TEST_F(TiffOutput, SixteenBitRegionGivesTheDirectoryAndRowsFromTheTop) {
  IMAGE_RECORD r = make_record(100, 3, false);
  // Each value encodes its column and row, so a misplaced pixel can be recognised: column 100 of
  // row 3 holds 100 * 300 + 3 = 30003.
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 100; ++i) r.data[r.index(i, j)] = static_cast<float>(i * 300 + j);
  r.title = "Ab  ";
  int32_t type = 8;
  auto b = write(path("a.tif"), r, "2 BYTE\n\n\n", type);
  ASSERT_EQ(status, STATUS_GOOD) << console;
  EXPECT_EQ(type, 16);
  // 100 x 3 pixels of 2 bytes make 600 bytes, which fill up to two records of 512; with the header
  // that gives 512 + 1024 = 1536.
  ASSERT_EQ(b.size(), 1536u) << console;
  EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 10),
            (std::vector<unsigned char>{'I', 'I', 42, 0, 8, 0, 0, 0, 13, 0}));
  struct Entry {
    uint32_t tag, type, count, value;
  };
  // Entries stand in ascending tag order, as TIFF requires. Where a value does not fit in four
  // bytes the last number is an offset into the block: 170 and 178 for the two resolutions, 186
  // for the text. The text count of 10 is the nine characters of "TALVO: Ab" plus the closing
  // zero; the trailing blanks of the title are dropped.
  const Entry entries[] = {{256, 4, 1, 100},  {257, 4, 1, 3},   {258, 3, 1, 16}, {259, 3, 1, 1},   {262, 3, 1, 0},
                           {270, 2, 10, 186}, {273, 4, 1, 512}, {278, 4, 1, 3},  {279, 4, 1, 600}, {282, 5, 1, 170},
                           {283, 5, 1, 178},  {296, 3, 1, 3},   {339, 3, 1, 1}};
  for (int k = 0; k < 13; ++k) {
    const std::size_t at = 10 + 12 * static_cast<std::size_t>(k);
    SCOPED_TRACE(entries[k].tag);
    EXPECT_EQ(u16(b, at), entries[k].tag);
    EXPECT_EQ(u16(b, at + 2), entries[k].type);
    EXPECT_EQ(u32(b, at + 4), entries[k].count);
    EXPECT_EQ(u32(b, at + 8), entries[k].value);
  }
  // The 13 entries end at 10 + 13 * 12 = 166, where a zero offset says that no further directory
  // follows.
  EXPECT_EQ(u32(b, 166), 0u);
  // Resolution is a fraction in pixels per centimetre (unit 3 above). A pixel of 1.0e-4 m gives
  // 1000000 / 10000 = 100 per centimetre, and one of 2.0e-4 m gives 500000 / 10000 = 50.
  EXPECT_EQ(u32(b, 170), 1000000u);
  EXPECT_EQ(u32(b, 174), 10000u);
  EXPECT_EQ(u32(b, 178), 500000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[186]), 10), std::string("TALVO: Ab\0", 10));
  for (std::size_t k = 196; k < 512; ++k) ASSERT_EQ(b[k], 0) << k;
  // The first 200 data bytes hold the highest row of the region.
  EXPECT_EQ(u16(b, 512), 303u);
  EXPECT_EQ(u16(b, 512 + 198), 30003u);
  // A row takes 200 bytes, so row 2 starts at 512 + 200 = 712, and the last pixel of row 1 lies at
  // 512 + 400 + 198 = 1110. The stored numbers equal the record's values, so accepting the offered
  // limits did not rescale them.
  EXPECT_EQ(u16(b, 712), 302u);
  EXPECT_EQ(u16(b, 1110), 30001u);
  for (std::size_t k = 1112; k < b.size(); ++k) ASSERT_EQ(b[k], 0) << k;
}

TEST_F(TiffOutput, OnePixelFillsOneRecordAndALongTitleEndsTheBlock) {
  IMAGE_RECORD r = make_record(1, 1, false);
  r.data[0] = 200.0f;
  r.title = std::string(400, 'x');
  int32_t type = 8;
  auto b = write(path("one.tif"), r, "1\n0\n255\n", type);
  ASSERT_EQ(b.size(), 1024u) << console;
  EXPECT_EQ(b[512], 200);
  for (std::size_t k = 513; k < 1024; ++k) ASSERT_EQ(b[k], 0);
  // The text entry is the sixth, at 10 + 5 * 12 = 70, with its count 4 bytes in. Text starting at
  // 186 has 512 - 186 = 326 bytes left, so the 400 characters are cut to 325 and byte 511 keeps
  // the closing zero.
  EXPECT_EQ(u32(b, 70 + 4), 326u);
  EXPECT_EQ(b[510], 'x');
  EXPECT_EQ(b[511], 0);
  EXPECT_NE(console.find("INFO: Data minimum value =   200.0000\n"), std::string::npos) << console;
  EXPECT_NE(console.find("INFO: Data maximum value =   200.0000\n"), std::string::npos);

  // TIFF stores a value of up to four bytes inside the entry itself, not at an offset. "abcd" with
  // its closing zero needs five and stays as it is, while a blank title, or "Ab" in the test
  // above, gets the prefix that makes it long enough.
  EXPECT_EQ(tiff_description("   "), "TALVO:");
  EXPECT_EQ(tiff_description("abcd"), "abcd");
  // A size of zero or less gives a numerator of 0, and a tiny size is held at the largest signed
  // 32-bit number instead of overflowing.
  EXPECT_EQ(tiff_resolution(0.0f), 0u);
  EXPECT_EQ(tiff_resolution(-1.0f), 0u);
  EXPECT_EQ(tiff_resolution(1.0e-40f), 2147483647u);
}

TEST_F(TiffOutput, ScalingRoundsClampsAndGivesZeroForEqualLimits) {
  IMAGE_RECORD r = make_record(4, 1, false);
  // With limits 0 and 65535 the scale is 1: 2.5 rounds up to 3, 65534.5 to 65535, and the two
  // values outside are clamped. With 0 to 510 in bytes the scale is one half, so 2.5 becomes 1.25
  // and is stored as 1.
  const float v[] = {2.5f, 65534.5f, -1.0f, 70000.0f};
  std::memcpy(r.data.data(), v, sizeof v);
  struct Case {
    const char* answers;
    int bytes;
    std::vector<uint32_t> out;
  };
  const Case cases[] = {
      {"2\n0\n65535\n", 2, {3, 65535, 0, 65535}}, {"2\n5\n5\n", 2, {0, 0, 0, 0}}, {"1\n0\n510\n", 1, {1, 255, 0, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    int32_t type = 8;
    auto b = write(path("s.tif"), r, c.answers, type);
    ASSERT_EQ(b.size(), 1024u) << console;
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(c.bytes == 2 ? u16(b, 512 + 2 * k) : b[512 + k], c.out[k]) << k;
  }
}

TEST_F(TiffOutput, DefaultLimitsAreAcceptedWithExtremeOrNonFiniteValues) {
  // Accepting both offered limits writes the file, for either integer size.
  // The limits come from the finite values, held to the accepted range: with
  // an infinity or a NaN 100 is the top of the bytes, a huge value takes the
  // top itself. A NaN is written as 0 and counted.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float odd : {3.4e38f, -3.4e38f, inf, -inf, nan}) {
    for (const char* type_answer : {"1\n", "2\n"}) {
      SCOPED_TRACE(std::to_string(odd) + " " + type_answer);
      IMAGE_RECORD r = make_record(4, 1, false);
      const float v[] = {0.0f, odd, 100.0f, 50.0f};
      std::memcpy(r.data.data(), v, sizeof v);
      int32_t type = 8;
      // Without this, a file left by the previous round would have the right size and hide a write
      // that never happened.
      std::filesystem::remove(path("d.tif"));
      auto b = write(path("d.tif"), r, std::string(type_answer) + "\n\n", type);
      EXPECT_EQ(status, STATUS_GOOD) << console;
      EXPECT_EQ(console.find("Enter a valid real number"), std::string::npos) << console;
      ASSERT_EQ(b.size(), 1024u) << console;
      EXPECT_EQ(console.find("WARNING: 1 values are not numbers (NaN): each has been written as 0\n") !=
                    std::string::npos,
                std::isnan(odd))
          << console;
      if (type == 8 && std::isfinite(odd)) {
        // Byte 2 holds the pixel of value 100. A huge positive value stretches the range so far
        // that 100 falls to 0; with a huge negative one 100 is itself the upper limit and becomes
        // 255.
        EXPECT_EQ(b[512 + 2], odd > 0 ? 0u : 255u) << console;
      }
      if (type == 8 && !std::isfinite(odd)) {
        EXPECT_EQ(b[512 + 2], 255u) << console;
      }
    }
  }
}

TEST_F(TiffOutput, RealsSkipTheLimitsAndBecomeTheNextDefault) {
  IMAGE_RECORD r = make_record(3, 2, false);
  int32_t type = 16;
  auto b = write(path("f.tif"), r, "4\n", type);
  EXPECT_EQ(type, -32);
  EXPECT_EQ(console.find("LOWER LIMIT"), std::string::npos);
  EXPECT_EQ(console.find("INFO: Data minimum"), std::string::npos);
  ASSERT_EQ(b.size(), 1024u);
  // Bits per sample is the third entry, at 10 + 2 * 12 = 34, and sample format the thirteenth, at
  // 154; format 3 means IEEE floating point.
  EXPECT_EQ(u16(b, 34 + 8), 32u);
  EXPECT_EQ(u16(b, 154 + 8), 3u);
  // Rows of three 4-byte reals are copied without scaling, 12 bytes each, with row 2 before row 1.
  EXPECT_EQ(std::memcmp(&b[512], &r.data[r.index(1, 2)], 12), 0);
  EXPECT_EQ(std::memcmp(&b[524], &r.data[r.index(1, 1)], 12), 0);
  // The next call offers the kept name and the type chosen last: two empty
  // answers write the same file again.
  EXPECT_EQ(talvo::fileio_state().tiff_output.file_name, path("f.tif"));
  std::filesystem::remove(path("f.tif"));
  write("", r, "\n", type);
  EXPECT_NE(console.find("DATA TYPE FOR PIXEL VALUES [4 BYTE FLOATING POINT REALS]"), std::string::npos) << console;
  EXPECT_EQ(type, -32);
  EXPECT_EQ(read_file(path("f.tif")), b);
}

TEST_F(TiffOutput, WrittenRegionReadsBackWithItsOrientation) {
  IMAGE_RECORD r = make_record(6, 5, false);
  // Whole numbers below 1000 pass through 16-bit pixels unchanged when the limits are 0 and 65535,
  // so the comparison can be exact.
  for (std::size_t k = 0; k < r.data.size(); ++k) r.data[k] = static_cast<float>(k * 97 % 1000);
  // The region spans columns 2 to 5 and rows 2 to 4, hence 4 x 3 pixels. It touches no edge of the
  // record, so an ignored region would show.
  r.roi = {2, 2, 5, 4};
  int32_t type = 16;
  write(path("rt.tif"), r, "\n0\n65535\n", type);
  ASSERT_EQ(status, STATUS_GOOD);
  for (bool big : {false, true}) {
    // The same region by the byte order of the header block: a big-endian
    // file built from the same entry writers.
    std::string name = path("rt.tif");
    if (big) {
      TiffHeaderBlock block;
      tiff_header_block(true, 4, 3, 16, 1, 1, "big", block, status);
      std::vector<unsigned char> file(block.begin(), block.end());
      for (int j = 4; j >= 2; --j)
        for (int i = 2; i <= 5; ++i) {
          const auto v = static_cast<uint16_t>(r.data[r.index(i, j)]);
          file.push_back(static_cast<unsigned char>(v >> 8));
          file.push_back(static_cast<unsigned char>(v & 255));
        }
      name = path("rt_mm.tif");
      write_file(name, file);
    }
    IMAGE_RECORD back = make_record(8, 8, false);
    // The start value is neither success nor a plausible result, so the check for 0 proves that
    // the reader set it.
    int32_t failed = -9;
    ConsoleCapture out;
    FIO_IN_IQ(true, false, false, name, failed, back, status);
    ASSERT_EQ(failed, 0) << out.text();
    EXPECT_EQ(back.size.x, 4);
    EXPECT_EQ(back.size.y, 3);
    // The reader puts the region's lower left pixel at (1, 1), which is why the source indices are
    // one higher in both directions.
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(back.data[back.index(i, j)], r.data[r.index(i + 1, j + 1)]) << big;
  }
}

TEST_F(TiffOutput, EntryWritersStoreTheAskedByteOrderInsideTheBlock) {
  TiffHeaderBlock block{};
  FIO_OUT_TIFFSHORT(true, 10, 258, 16, block, status);
  // A 16-bit value sits in the first two bytes of the four-byte field, with zeros after it: tag
  // 258 is 1, 2 and the value 16 is 0, 16, 0, 0.
  EXPECT_EQ(std::vector<unsigned char>(block.begin() + 10, block.begin() + 22),
            (std::vector<unsigned char>{1, 2, 0, 3, 0, 0, 0, 1, 0, 16, 0, 0}));
  FIO_OUT_TIFFRAT(true, 22, 282, 1000000, 10000, 170, block, status);
  EXPECT_EQ(std::vector<unsigned char>(block.begin() + 170, block.begin() + 178),
            (std::vector<unsigned char>{0, 0x0F, 0x42, 0x40, 0, 0, 0x27, 0x10}));
  FIO_OUT_TIFFCHAR(false, 34, 270, "ab  ", 500, block, status);
  EXPECT_EQ(block[38], 3);
  EXPECT_EQ(block[500], 'a');
  EXPECT_EQ(block[502], 0);
  EXPECT_EQ(status, STATUS_GOOD);
  const TiffHeaderBlock kept = block;
  // An entry takes 12 bytes, and 505 + 12 = 517 passes the end of the 512-byte block. The status
  // is left bad on purpose for the next call, which must then write nothing.
  FIO_OUT_TIFFLONG(false, 505, 256, 1, block, status);
  EXPECT_EQ(status, FIO_BASE + 5);
  FIO_OUT_TIFFSHORT(false, 46, 259, 1, block, status);  // entered with a bad status
  IO_STATUS_RESET(status);
  // Twenty characters and a zero from 500 would end at 521. The refusal must come before the entry
  // at 34 is touched, or the comparison with the kept block would fail.
  FIO_OUT_TIFFCHAR(false, 34, 270, std::string(20, 'c'), 500, block, status);
  EXPECT_EQ(status, FIO_BASE + 5);
  EXPECT_EQ(block, kept);
}

TEST_F(TiffOutput, RefusalsAndFailuresWriteNoFile) {
  IMAGE_RECORD r = make_record(3, 3, false);
  int32_t type = 12;
  FIO_OUT_TIFF(false, "", r, ex, type, status);
  EXPECT_EQ(status, TVO_BASE + 17);
  IO_STATUS_RESET(status);
  type = 8;
  IMAGE_RECORD bad = r;
  bad.roi.x_start = 0;
  FIO_OUT_TIFF(false, "", bad, ex, type, status);
  EXPECT_EQ(status, TVO_BASE + 5);
  IO_STATUS_RESET(status);
  IMAGE_RECORD none;
  {
    ConsoleCapture out;
    FIO_OUT_TIFF(false, "", none, ex, type, status);
  }
  EXPECT_EQ(status, TVO_BASE + 1);
  IO_STATUS_RESET(status);

  write(path("esc.tif"), r, "\\\\\n", type);  // escape at the type menu
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_TRUE(read_file(path("esc.tif")).empty());
  IO_STATUS_RESET(status);

  write("~no_such_user_of_talvo/x.tif", r, "1\n\n\n", type);
  EXPECT_NE(console.find("WARNING: Problem with file directory path (directory doesn't exist ?)\n"), std::string::npos)
      << console;
  write(path("no/such/dir.tif"), r, "1\n\n\n", type);
  EXPECT_NE(console.find("WARNING: The TIFF file \"" + path("no/such/dir.tif") + "\" cannot be written: the folder \"" +
                         path("no/such") + "\" does not exist\n"),
            std::string::npos)
      << console;
  // An unusable folder is reported as a warning only; the status stays good, unlike the refusals
  // above.
  EXPECT_EQ(status, STATUS_GOOD);

  // A longer file of the same name is replaced whole.
  write_file(path("old.tif"), std::vector<unsigned char>(5000, 7));
  auto b = write(path("old.tif"), r, "1\n\n\n", type);
  EXPECT_EQ(b.size(), 1024u);

  // In the graphical dialogue the type is the caller's and the name is
  // chosen in the file selection after a "NO" to the offered one; the
  // limits are asked as typed questions while no window is open.
  {
    ChosenFile chosen(path("g.tif"), false);
    input("\n\n");
    type = 16;
    ConsoleCapture out;
    FIO_OUT_TIFF(true, "/data/input.dat", r, ex, type, status);
    EXPECT_EQ(status, STATUS_GOOD);
    // The offered name drops the folder of the input file and replaces its extension, so
    // "/data/input.dat" becomes "input.tif".
    EXPECT_EQ(chosen.question, std::vector<std::string>{"USE:  input.tif"});
    EXPECT_EQ(chosen.prompts, (std::vector<std::string>{"SELECT OUTPUT FILE FOR", "TIFF FORMAT"}));
    EXPECT_NE(out.text().find("LOWER LIMIT OF RANGE"), std::string::npos);
  }
  // The header record and one record of 16-bit pixels.
  EXPECT_EQ(std::filesystem::file_size(path("g.tif")), 1024u);
  {
    ChosenFile cancelled("", false);
    FIO_OUT_TIFF(true, "input.dat", r, ex, type, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_FALSE(std::filesystem::exists(path("input.tif")));
  }
}

// Our files read by the independent TIFF library and checked by libtiff's
// own tool, value by value.
TEST_F(TiffOutput, IndependentReadersAcceptOurFiles) {
  const bool have_tifffile = std::system("/usr/bin/python3 -c 'import tifffile' >/dev/null 2>&1") == 0;
  // The shell returns the status of its last command, so only the lookup of tiffinfo decides,
  // whatever its help call returns.
  const bool have_tiffinfo = std::system("tiffinfo --help >/dev/null 2>&1; command -v tiffinfo >/dev/null") == 0;
  if (!have_tifffile || !have_tiffinfo) GTEST_SKIP() << "python3-tifffile or libtiff-tools is not installed";
  IMAGE_RECORD r = make_record(5, 4, false);
  // The 20 values run from -40 to 19 * 13.25 - 40 = 211.75, which are the limits typed in the
  // cases below. Being multiples of a quarter they are exact as floats.
  for (std::size_t k = 0; k < r.data.size(); ++k) r.data[k] = static_cast<float>(k) * 13.25f - 40.0f;
  r.title = "Independent check";
  struct Case {
    const char* answers;
    const char* dtype;
    const char* info;
  };
  const Case cases[] = {{"1\n-40\n211.75\n", "uint8", "Bits/Sample: 8"},
                        {"2\n-40\n211.75\n", "uint16", "Bits/Sample: 16"},
                        {"4\n", "float32", "Sample Format: IEEE floating point"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dtype);
    const std::string name = path(std::string(c.dtype) + ".tif");
    int32_t type = 8;
    write(name, r, c.answers, type);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::string values = path("values.txt");
    // The script prints the type, width and height, then the pixels row by row, in the order the
    // stream reads them below. The array's shape gives the height first, so its indices are
    // swapped.
    const std::string command =
        "/usr/bin/python3 -c \"import sys, tifffile; a = tifffile.imread(sys.argv[1]); "
        "print(a.dtype, a.shape[1], a.shape[0]); print(' '.join(repr(float(v)) for v in "
        "a.flatten()))\" " +
        name + " > " + values + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(values).data();
    std::ifstream in(values);
    std::string dtype;
    int width = 0, height = 0;
    in >> dtype >> width >> height;
    EXPECT_EQ(dtype, c.dtype);
    ASSERT_EQ(width, 5);
    ASSERT_EQ(height, 4);
    for (int row = 0; row < 4; ++row)
      for (int i = 1; i <= 5; ++i) {
        double got = 0;
        in >> got;
        // The library returns the top row first, so its row 0 is row 4 of the record.
        const float x = r.data[r.index(i, 4 - row)];
        double want = x;
        // The limits span 251.75. For the second pixel value, -26.75, this gives 13.25 * 255 /
        // 251.75 = 13.42, stored as 13; in 16 bits it is 3449. Reals keep the value itself.
        if (type == 8) want = static_cast<double>(std::lround((x + 40.0f) * (255.0f / 251.75f)));
        if (type == 16) want = static_cast<double>(std::lround((x + 40.0f) * (65535.0f / 251.75f)));
        EXPECT_EQ(got, want) << i << "," << row;
      }
    const std::string info = path("info.txt");
    ASSERT_EQ(std::system(("tiffinfo " + name + " > " + info + " 2>&1").c_str()), 0);
    std::ifstream info_in(info);
    std::stringstream text;
    text << info_in.rdbuf();
    EXPECT_EQ(text.str().find("Warning"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("Error"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Image Width: 5 Image Length: 4"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(c.info), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Independent check"), std::string::npos);
  }
}

}  // namespace
}  // namespace talvo::test::tiff_output_test
