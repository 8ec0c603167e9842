/*
 * Checks the TIFF reader on committed files, on files built here byte by byte and on files written
 * by outside tools. Most tests queue a file name, run the keyboard dialogue of FIO_IN_IQ through
 * read(), and then compare the record with a formula and search the kept console text. Records
 * count rows from the bottom, so record row j is file row height - j. For a refused file the
 * record is compared with a copy taken before the read. The status lives on between the calls of a
 * test, so it is reset after a call that may have changed it. TiffUnit goes below the dialogue and
 * calls the byte, entry and region routines on an open unit.
 */
#include "fileio/detector/tiff_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <random>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/detector/tiff_directory.h"
#include "fileio_fixture.h"
#include "support/scratch_folder.h"

namespace talvo::test::tiff_input_test {
namespace {

constexpr int kWidth = 5;
constexpr int kHeight = 4;

// A committed TIFF file, by a name that stays short wherever the checkout is.
std::string fixture(const std::string& name) { return (short_copy(TALVO_TEST_DATA "/tiff") / name).string(); }

// The pixel patterns of make_tiff_fixtures.py: column and row from 0, row 0
// the top row of the image.
double pattern(int bits, bool real, int column, int row) {
  // The 20 pixels are numbered 0 to 19 from the top left. No pattern wraps at this size: the
  // largest values are 254, 4014 and 57030 for 8, 12 and 16 bits. The 16-bit values pass 32767
  // from n = 11 on, so reading them as signed would show. The 32-bit integers are negative up to n
  // = 8, and each is small enough for a float to hold exactly.
  const int n = row * kWidth + column;
  if (bits == 8) return (n * 13 + 7) % 256;
  if (bits == 12) return (n * 211 + 5) % 4096;
  if (bits == 16) return (n * 3001 + 11) % 65536;
  if (real) return n * 0.5 - 3.25;
  return static_cast<double>(n) * 123457.0 - 1000000.0;
}

class TiffInput : public FileioRun {
 protected:
  // Reads the file through the keyboard dialogue; the console text is kept.
  int32_t read(const std::string& file, IMAGE_RECORD& data, bool imagequant = false) {
    // The answer must be queued before the call, which takes it in place of typing.
    input(file + "\n");
    std::string name = "default.tif";
    // A value the reader is not expected to return, so that a call which never sets the result
    // does not pass for a success.
    int32_t failed = -9;
    ConsoleCapture out;
    FIO_IN_IQ(false, imagequant, imagequant, name, failed, data, status);
    // The text is taken while the capture still exists; each read replaces the text of the one
    // before.
    console = out.text();
    return failed;
  }
  // Runs the python program with the test's folder as its argument.
  bool run_python(const std::string& program) {
    // The program is stored in the test's own folder and gets that folder as its argument, so what
    // it writes lands where path() looks. True means that python ended with exit code 0.
    write_text(path("write.py"), program);
    return std::system(("/usr/bin/python3 " + path("write.py") + " " + dir_.string()).c_str()) == 0;
  }
  // The file of the test's folder is refused with the warning line, then
  // "Cannot decode image", the status good and the data as they were.
  void expect_refused(const std::string& file, const std::string& line) {
    SCOPED_TRACE(file);
    IMAGE_RECORD r = make_record(3, 2, false);
    // A full copy, so that one changed pixel of the refused read is noticed.
    const IMAGE_RECORD before = r;
    EXPECT_NE(read(path(file), r), 0);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_NE(console.find(line + "\n"), std::string::npos) << console;
    EXPECT_NE(console.find("WARNING: Cannot decode image\n"), std::string::npos) << console;
    // The refusal must come from the check that names the fault, not from the general complaint
    // about a tag with several values.
    EXPECT_EQ(console.find("TIFF Integer tag"), std::string::npos) << console;
    EXPECT_EQ(r.data, before.data);
    // Lets the caller go on to its next file with a good status even when this one failed.
    IO_STATUS_RESET(status);
  }
  // Console text of the latest read(), also streamed into failure messages.
  std::string console;
};

// The array is 7 by 6, larger than the 5 by 4 image, so the test also sees that cells outside the
// image stay untouched. The record is made with variances, and each variance must equal its pixel
// value.
TEST_F(TiffInput, EveryDepthInBothByteOrdersGivesThePatternWithTheTopRowHighest) {
  struct Case {
    const char* file;
    int bits;
    bool real;
  };
  const Case cases[] = {{"u8_ii.tif", 8, false},   {"u8_mm.tif", 8, false},       {"u12_ii.tif", 12, false},
                        {"u12_mm.tif", 12, false}, {"u16_ii.tif", 16, false},     {"u16_mm.tif", 16, false},
                        {"i32_ii.tif", 32, false}, {"i32_mm.tif", 32, false},     {"f32_ii.tif", 32, true},
                        {"f32_mm.tif", 32, true},  {"rps_zero_ii.tif", 16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    IMAGE_RECORD r = make_record(7, 6, true);
    // Column 6, row 5 is the first cell beyond the image in both directions; its value is kept to
    // compare after the read.
    const float outside = r.data[r.index(6, 5)];
    ASSERT_EQ(read(fixture(c.file), r), 0) << console;
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_NE(console.find("INFO: Full image size =         5 *         4 pixels\n"), std::string::npos) << console;
    EXPECT_EQ(r.size.x, kWidth);
    EXPECT_EQ(r.size.y, kHeight);
    for (int j = 1; j <= kHeight; ++j)
      for (int i = 1; i <= kWidth; ++i) {
        // Record column 1, row 1 is file column 0, row 3, the bottom left: n = 15, which is 202 in
        // the 8-bit file. Record row 4 is the file's top row and starts with 7.
        const float want = static_cast<float>(pattern(c.bits, c.real, i - 1, kHeight - j));
        EXPECT_EQ(r.data[r.index(i, j)], want) << i << "," << j;
        EXPECT_EQ(r.variances[r.index(i, j)], want);
      }
    EXPECT_EQ(r.data[r.index(6, 5)], outside);
    // Axis values are pixel centres: column 1 lies at 0.5 and column 5 at 4.5.
    EXPECT_FLOAT_EQ(r.XAXIS[0], 0.5f);
    EXPECT_FLOAT_EQ(r.XAXIS[4], 4.5f);
    EXPECT_FLOAT_EQ(r.YAXIS[3], 3.5f);
    EXPECT_EQ(r.title, fixture(c.file));
    EXPECT_EQ(r.x_axis_label, "Columns");
    EXPECT_EQ(r.y_axis_label, "Rows");
    EXPECT_EQ(r.z_axis_label, "Intensity");
    EXPECT_EQ(r.overload_value, 99999.5f);
    EXPECT_EQ(r.image_type, 1);
  }
}

// With the flag set, record column 1 is the file's last column. A 16-bit value v becomes v * v /
// 21471, while an 8-bit value is only moved, not squared.
TEST_F(TiffInput, ImageQuantReversesColumnsAndSquaresWideValuesOnly) {
  IMAGE_RECORD r = make_record(5, 4, false);
  ASSERT_EQ(read(fixture("u16_mm.tif"), r, true), 0) << console;
  for (int j = 1; j <= kHeight; ++j)
    for (int i = 1; i <= kWidth; ++i) {
      // For i = 1 and j = 1 this is n = 19 with v = 57030, and the record holds about 151480. The
      // expected value is worked out in float, as the comparison is exact.
      const float v = static_cast<float>(pattern(16, false, kWidth - i, kHeight - j));
      EXPECT_EQ(r.data[r.index(i, j)], v * v / 21471.0f);
    }
  ASSERT_EQ(read(fixture("u8_ii.tif"), r, true), 0) << console;
  // The same corner of the 8-bit file comes back as its plain value, 254.
  EXPECT_EQ(r.data[r.index(1, 1)], static_cast<float>(pattern(8, false, kWidth - 1, kHeight - 1)));
}

// A 3 by 2 array takes file columns 0 to 2 of the two bottom rows, file rows 3 and 2, while the
// console still gives the full size. Reversal counts from the edge of the full image, not of the
// part kept, so a reflected read starts at file column 4.
TEST_F(TiffInput, ImageLargerThanTheArrayKeepsItsBottomCorner) {
  IMAGE_RECORD r = make_record(3, 2, false);
  ASSERT_EQ(read(fixture("u16_ii.tif"), r), 0) << console;
  EXPECT_NE(console.find("INFO: Full image size =         5 *         4 pixels"), std::string::npos);
  EXPECT_EQ(r.size.x, 3);
  EXPECT_EQ(r.size.y, 2);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(r.data[r.index(i, j)], pattern(16, false, i - 1, kHeight - j));
  // Reflected: the bottom-right corner, its rightmost column first.
  ASSERT_EQ(read(fixture("u16_ii.tif"), r, true), 0);
  const float v = static_cast<float>(pattern(16, false, kWidth - 1, kHeight - 1));
  EXPECT_EQ(r.data[r.index(1, 1)], v * v / 21471.0f);
}

// Without SampleFormat, samples are unsigned integers: 32-bit reals so
// stored come in as the unsigned integers of their bit patterns.
TEST_F(TiffInput, RealsWithoutSampleFormatAreUnsignedIntegers) {
  IMAGE_RECORD r = make_record(5, 4, false);
  ASSERT_EQ(read(fixture("f32_no_format_ii.tif"), r), 0) << console;
  const float real = static_cast<float>(pattern(32, true, 0, 0));
  uint32_t bits = 0;
  // The first pixel is -3.25, whose bit pattern 0xC0500000 is 3226468352 as an unsigned integer.
  // memcpy takes the bits without converting the number.
  std::memcpy(&bits, &real, 4);
  // A negative real has its top bit set, so the pattern lies above the signed 32-bit range and a
  // signed reading would give another value.
  ASSERT_LT(real, 0.0f);
  // The file's first pixel is at the top left, which is column 1 of the highest record row.
  EXPECT_EQ(r.data[r.index(1, kHeight)], static_cast<float>(bits));
}

TEST_F(TiffInput, DamagedFilesLeaveTheDataAndTitleAsTheyWere) {
  struct Case {
    const char* file;
    std::vector<std::string> lines;  // lines the console must show, in order
    int32_t status;
  };
  const std::string not_read = "WARNING: Image size not returned from file";
  const std::string undecoded = "WARNING: Cannot decode image";
  // The empty file reports version 0 and eight zero bytes because bytes past the end of a file
  // read as zero. In the huge file the sizes do not fit their nine characters and are shown as
  // asterisks. Files whose size cannot be found end with the size warning; the others get past
  // that point and end with the decoding warning.
  const Case cases[] = {
      {"ifd_past_end.tif", {not_read}, STATUS_GOOD},
      {"no_width.tif", {not_read}, STATUS_GOOD},
      {"empty.tif",
       {"WARNING: Bad TIFF file, tiff version =          0",
        "WARNING: Bad TIFF file, the first two bytes of a genuine TIFF file",
        "         73  73  42  0        or       77  77  0  42", "             0    0    0    0    0    0    0    0",
        "         (Warning comes from FIO_TIFF_IMAGESIZE.)", not_read},
       STATUS_GOOD},
      {"not_tiff.tif",
       {"WARNING: Bad TIFF file, the first two bytes of a genuine TIFF file",
        "            71   73   70   56   57   97    5    0", not_read},
       STATUS_GOOD},
      {"bad_version.tif", {"WARNING: Bad TIFF file, tiff version =         43", not_read}, STATUS_GOOD},
      {"strips_past_end.tif",
       {"WARNING: The image data end before the end of the file's image", undecoded},
       STATUS_GOOD},
      {"truncated.tif", {"WARNING: The image data end before the end of the file's image", undecoded}, STATUS_GOOD},
      {"few_offsets.tif",
       {"WARNING: The file gives fewer strip addresses than the image has strips", undecoded},
       STATUS_GOOD},
      {"huge.tif",
       {"INFO: Full image size = ********* * ********* pixels",
        "WARNING: The image data end before the end of the file's image", undecoded},
       STATUS_GOOD},
      {"lzw.tif",
       {"WARNING: The Image has been compressed. Data Decompression is not", "         presently supported.",
        "TIFF compression type =        5", undecoded},
       STATUS_GOOD},
      {"bits_24.tif", {"WARNING: Un-supported number of bits per pixel (24)", undecoded}, STATUS_GOOD},
      {"many_strips.tif",
       {"WARNING: Problem inputting address of start of image. This is probably",
        "         because there are too many addresses pointing to different",
        "         parts of the image (\"strips\").", undecoded},
       STATUS_GOOD},
      {"rgb.tif", {"WARNING: Un-supported number of BitsPerSample values (3); samples per pixel: 1", undecoded},
       STATUS_GOOD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    IO_STATUS_RESET(status);
    IMAGE_RECORD r = make_record(8, 8, true);
    // A title of its own shows whether a failed read had already put the file name there.
    r.title = "previous";
    const IMAGE_RECORD before = r;
    EXPECT_NE(read(fixture(c.file), r), 0);
    EXPECT_EQ(status, c.status);
    // Each search starts where the line before was found, which checks the order as well as the
    // presence. A missing line leaves the position alone, so the lines after it are still looked
    // for.
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      std::size_t found = console.find(line + "\n", at);
      EXPECT_NE(found, std::string::npos) << "missing: " << line << "\n" << console;
      if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(r.data, before.data);
    EXPECT_EQ(r.variances, before.variances);
    EXPECT_EQ(r.size.x, before.size.x);
    EXPECT_EQ(r.title, "previous");
    EXPECT_EQ(r.XAXIS, before.XAXIS);
    // The read stream is free again for the next file.
    EXPECT_FALSE(fileio_state().read_stream.open);
  }
}

// A little-endian 16-bit TIFF of width x height pixels of value
// large_pixel(column, row from the top) in strips of rows_per_strip rows,
// stored last strip first; strip addresses only for the first
// offsets_given strips, and the file cut by cut bytes at its end.
uint16_t large_pixel(int column, int row) { return static_cast<uint16_t>((column * 31 + row * 977 + 5) % 65536); }

// The layout is the 8-byte header, the directory, the table of strip addresses, the table of byte
// counts and then the pixels. Use it with two strips or more and two addresses or more: TIFF keeps
// a single address or count in the directory entry itself, while this always writes the position
// of a table.
std::vector<unsigned char> strip_tiff(int width, int height, int rows_per_strip, int offsets_given, int cut) {
  std::vector<unsigned char> f;
  const auto put16 = [&](int v) {
    f.push_back(static_cast<unsigned char>(v & 0xFF));
    f.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
  };
  const auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) f.push_back(static_cast<unsigned char>((v >> (8 * k)) & 0xFF));
  };
  // Rounded up, so that rows left over make a last, shorter strip: 700 rows in strips of 7 give
  // 100, and 701 would give 101.
  const int strips = (height + rows_per_strip - 1) / rows_per_strip;
  const uint32_t ifd = 8;
  const uint32_t entries = 8;
  // The directory is a 2-byte entry count, 12 bytes an entry and a 4-byte link: 8 + 2 + 96 + 4
  // puts the addresses at byte 110. With 100 strips the counts start at 510 and the pixels at 910.
  // The entry count must match the calls of entry below, or every later position is wrong.
  const uint32_t offsets_at = ifd + 2 + entries * 12 + 4;
  const uint32_t counts_at = offsets_at + 4 * static_cast<uint32_t>(strips);
  uint32_t data_at = counts_at + 4 * static_cast<uint32_t>(strips);
  f = {'I', 'I', 42, 0};
  put32(ifd);
  put16(static_cast<int>(entries));
  // The value goes out as 32 bits even for a 16-bit type. In little-endian order the low half
  // comes first, which is where a reader looks for a single SHORT.
  const auto entry = [&](int tag, int type, uint32_t count, uint32_t value) {
    put16(tag);
    put16(type);
    put32(count);
    put32(value);
  };
  // The entries are in rising tag order, as TIFF asks.
  entry(256, 4, 1, static_cast<uint32_t>(width));
  entry(257, 4, 1, static_cast<uint32_t>(height));
  entry(258, 3, 1, 16);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 1);
  // The entry may claim fewer addresses than there are strips, yet the table is still written in
  // full, so the count alone is the fault and the positions after it do not move.
  entry(273, 4, static_cast<uint32_t>(offsets_given), offsets_at);
  entry(278, 4, 1, static_cast<uint32_t>(rows_per_strip));
  entry(279, 4, static_cast<uint32_t>(strips), counts_at);
  // A zero link says that no further directory follows.
  put32(0);
  std::vector<uint32_t> offsets(static_cast<std::size_t>(strips));
  // Positions are given out from the last strip to the first, and the pixel loop below must write
  // the strips in this same order. The table itself stays in strip order.
  for (int s = strips - 1; s >= 0; --s) {
    // The last strip has only the rows that remain, so its size is not that of the others.
    const int rows = std::min(rows_per_strip, height - s * rows_per_strip);
    offsets[static_cast<std::size_t>(s)] = data_at;
    data_at += static_cast<uint32_t>(rows * width * 2);
  }
  for (uint32_t o : offsets) put32(o);
  for (int s = 0; s < strips; ++s) put32(static_cast<uint32_t>(std::min(rows_per_strip, height - s * rows_per_strip) * width * 2));
  for (int s = strips - 1; s >= 0; --s)
    for (int r = s * rows_per_strip; r < std::min(height, (s + 1) * rows_per_strip); ++r)
      for (int c = 0; c < width; ++c) put16(large_pixel(c, r));
  // Strip 0 is stored at the end, so cutting bytes there damages the top rows of the image. The
  // cut must not be longer than the file.
  f.resize(f.size() - static_cast<std::size_t>(cut));
  return f;
}

// Images of a megabyte and more are read in parts at once: the parts meet
// inside strips, and each fault still leaves the record as it was.
TEST_F(TiffInput, LargeImagesInStripsReadWholeOrNotAtAll) {
  constexpr int kW = 1000;
  constexpr int kH = 700;
  // Rounded up as in strip_tiff, which gives 100 strips here; the cases state their number of
  // addresses relative to it.
  const int kStrips = (kH + 6) / 7;
  struct Case {
    int offsets_given;
    int cut;
    const char* warning;  // nullptr: the read succeeds
  };
  const Case cases[] = {
      {kStrips, 0, nullptr},
      // The first strip is stored last, so a cut file loses the top rows.
      {kStrips, 999, "WARNING: The image data end before the end of the file's image"},
      {kStrips - 3, 0, "WARNING: The file gives fewer strip addresses than the image has strips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    IO_STATUS_RESET(status);
    write_file(path("large.tif"), strip_tiff(kW, kH, 7, c.offsets_given, c.cut));
    // Three columns and two rows more than the image, to see that a read stays within the image's
    // own part of the array.
    IMAGE_RECORD r = make_record(kW + 3, kH + 2, false);
    r.title = "previous";
    const IMAGE_RECORD before = r;
    const int32_t failed = read(path("large.tif"), r);
    EXPECT_EQ(status, STATUS_GOOD);
    if (c.warning != nullptr) {
      EXPECT_NE(failed, 0);
      EXPECT_NE(console.find(std::string(c.warning) + "\n"), std::string::npos) << console;
      EXPECT_EQ(r.data, before.data);
      EXPECT_EQ(r.title, "previous");
      continue;
    }
    ASSERT_EQ(failed, 0) << console;
    ASSERT_EQ(r.size.x, kW);
    ASSERT_EQ(r.size.y, kH);
    // Wrong pixels are counted and reported once, rather than with a message for each of the
    // 700000.
    int wrong = 0;
    for (int j = 1; j <= kH; ++j)
      for (int i = 1; i <= kW; ++i) wrong += r.data[r.index(i, j)] != static_cast<float>(large_pixel(i - 1, kH - j));
    EXPECT_EQ(wrong, 0);
    // The array's columns and rows beyond the image are left alone.
    EXPECT_EQ(r.data[r.index(kW + 1, 1)], before.data[before.index(kW + 1, 1)]);
    EXPECT_EQ(r.data[r.index(1, kH + 1)], before.data[before.index(1, kH + 1)]);
  }
}

// A directory at the end of the file that gives more entries than the file
// holds: the entries the file holds are read, a last one cut short with its
// missing bytes as zero.
TEST_F(TiffInput, DirectoryCutByTheEndOfTheFileReadsTheEntriesItHolds) {
  struct Case {
    int claimed;       // entries the directory gives
    int last_bytes;    // bytes of its last entry, BitsPerSample 16, in the file
    const char* warning;  // nullptr: the read succeeds
  };
  const Case cases[] = {
      {6, 12, nullptr},
      {500, 12, nullptr},
      {65535, 10, nullptr},  // the value's two bytes are there
      {500, 8, "WARNING: Un-supported number of bits per pixel ( 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.claimed) + " " + std::to_string(c.last_bytes));
    // The header puts the directory at byte 16, which leaves bytes 8 to 15 for the four 16-bit
    // pixels.
    std::vector<unsigned char> f = {'I', 'I', 42, 0, 16, 0, 0, 0};
    const auto put16 = [&](int v) {
      f.push_back(static_cast<unsigned char>(v & 0xFF));
      f.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    };
    // Writes the 32-bit count and value as low and high halves, the high one zero, so a value must
    // fit in 16 bits.
    const auto entry = [&](int tag, int type, int value) {
      put16(tag);
      put16(type);
      put16(1);
      put16(0);
      put16(value);
      put16(0);
    };
    for (int v : {100, 200, 300, 400}) put16(v);
    // The claimed number may be far above the six entries that follow; the file then ends before
    // the directory does.
    put16(c.claimed);
    entry(256, 3, 2);
    entry(257, 3, 2);
    entry(259, 3, 1);
    entry(273, 4, 8);
    entry(278, 3, 2);
    // BitsPerSample comes last, out of tag order, so that the cut falls on it. The first 8 bytes
    // of an entry are tag, type and count and the value follows: with 10 bytes the 16 is still
    // there, with 8 it is gone and reads as 0 bits.
    entry(258, 3, 16);
    f.resize(f.size() - static_cast<std::size_t>(12 - c.last_bytes));
    write_file(path("cut_directory.tif"), f);
    IO_STATUS_RESET(status);
    IMAGE_RECORD r = make_record(4, 4, false);
    const IMAGE_RECORD before = r;
    const int32_t failed = read(path("cut_directory.tif"), r);
    EXPECT_EQ(status, STATUS_GOOD);
    if (c.warning != nullptr) {
      EXPECT_NE(failed, 0);
      EXPECT_NE(console.find(std::string(c.warning) + "\n"), std::string::npos) << console;
      EXPECT_EQ(r.data, before.data);
      continue;
    }
    ASSERT_EQ(failed, 0) << console;
    EXPECT_EQ(r.size.x, 2);
    EXPECT_EQ(r.size.y, 2);
    // The first pixels in the file, 100 and 200, are the top row and so land in record row 2.
    EXPECT_EQ(r.data[r.index(1, 2)], 100.0f);
    EXPECT_EQ(r.data[r.index(2, 2)], 200.0f);
    EXPECT_EQ(r.data[r.index(1, 1)], 300.0f);
    EXPECT_EQ(r.data[r.index(2, 1)], 400.0f);
  }
}

// Every cut of a good file and many random byte changes: each read either
// succeeds or fails with the record as it was, never outside a buffer.
TEST_F(TiffInput, CutAndScrambledFilesNeverReachBeyondTheirBuffers) {
  // A fixed seed gives the same damaged files on each run, so a failure can be repeated.
  std::mt19937 random(20261214);
  int failures = 0;
  for (const char* source : {"u12_mm.tif", "f32_ii.tif", "u16_ii.tif"}) {
    const std::vector<unsigned char> good = read_file(fixture(source));
    std::vector<std::vector<unsigned char>> variants;
    // Each shorter length of the file is tried, from no bytes at all up to one byte missing.
    for (std::size_t n = 0; n < good.size(); ++n) variants.emplace_back(good.begin(), good.begin() + n);
    for (int k = 0; k < 80; ++k) {
      std::vector<unsigned char> v = good;
      // One to four bytes are changed. Positions may repeat and a byte may get its old value, so a
      // variant can still be a good file; the check below therefore accepts either outcome.
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int c = 0; c < changes; ++c) v[random() % v.size()] = static_cast<unsigned char>(random());
      variants.push_back(v);
    }
    for (const auto& bytes : variants) {
      write_file(path("damaged.tif"), bytes);
      IO_STATUS_RESET(status);
      IMAGE_RECORD r = make_record(6, 6, false);
      const IMAGE_RECORD before = r;
      if (read(path("damaged.tif"), r) != 0) {
        ++failures;
        // ASSERT ends the test at the first bad variant, which keeps one fault from filling the
        // output with thousands of messages.
        ASSERT_EQ(r.data, before.data);
        ASSERT_EQ(r.title, before.title);
      } else {
        // Scrambled size tags may give any width or height, but the size in the record must stay
        // within the 6 by 6 array.
        ASSERT_GE(r.size.x, 1);
        ASSERT_LE(r.size.x, 6);
        ASSERT_LE(r.size.y, 6);
      }
    }
  }
  // Without a single refused file the comparisons with the old record would never have run.
  EXPECT_GT(failures, 0);
}

TEST_F(TiffInput, KeyboardAsksAgainAfterAFailedOpenAndStopsOnEscape) {
  IMAGE_RECORD r = make_record(5, 4, false);
  // The first name cannot be opened, so the dialogue must ask again and take the second answer.
  input(path("missing.tif") + "\n" + fixture("u8_ii.tif") + "\n");
  std::string name = "x.tif";
  int32_t failed = -9;
  {
    ConsoleCapture out;
    FIO_IN_IQ(false, false, false, name, failed, r, status);
    std::string text = out.text();
    EXPECT_NE(text.find("DATA FILE NAME"), std::string::npos);
    EXPECT_NE(text.find("Error in opening file, Please retype name\n"), std::string::npos) << text;
  }
  EXPECT_EQ(failed, 0);
  // The name comes back as the file that was read, not as the default or the failed answer.
  EXPECT_EQ(name, fixture("u8_ii.tif"));

  // Two backslashes are the escape answer. It ends the dialogue with both a failure result and the
  // escape status.
  input("\\\\\n");
  {
    ConsoleCapture out;
    FIO_IN_IQ(false, false, false, name, failed, r, status);
  }
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);

  // The escape status would otherwise still stand when the next call is made. That call gets a
  // record without an array and must report it as a status, not as a failed file.
  IO_STATUS_RESET(status);
  IMAGE_RECORD none;
  FIO_IN_IQ(true, false, false, name, failed, none, status);
  EXPECT_EQ(status, FIO_BASE + 1);
}

TEST_F(TiffInput, GraphicalReadFailsQuietlyOnAMissingFileAndShowsTheSizeBox) {
  IMAGE_RECORD r = make_record(5, 4, false);
  std::string name = path("missing.tif");
  int32_t failed = -9;
  ConsoleCapture out;
  FIO_IN_IQ(true, false, false, name, failed, r, status);
  // With the first argument true a missing file fails at once; no second name is asked for.
  EXPECT_EQ(failed, 1);
  name = fixture("no_width.tif");
  FIO_IN_IQ(true, false, false, name, failed, r, status);
  std::string text = out.text();
  EXPECT_EQ(failed, 1);
  // The capture covers both calls, so this exact match also shows that the missing file printed
  // nothing.
  EXPECT_EQ(text, "IMAGE SIZE NOT RETURNED FROM FILE\n");
}

// Opens a fixture on the read stream for the routines that take a unit.
class TiffUnit : public FileioRun {
 protected:
  // The caller must hand the unit to close() at the end of the test, as nothing here closes it by
  // itself. A failed open is recorded but does not stop the test.
  int32_t open(const std::string& name) {
    int32_t rc = -1;
    int32_t unit = 0;
    FIO_FILEOPEN(name, "READ", rc, unit, status);
    EXPECT_EQ(rc, 0);
    return unit;
  }
  void close(int32_t unit) {
    int32_t rc = 0;
    fio_fileclosec(unit, rc);
  }
};

TEST_F(TiffUnit, RegionReadBinsSumsAndChecksItsArguments) {
  const int32_t unit = open(fixture("u8_ii.tif"));
  // An array of 3 columns by 4 rows preset to -1, so that a cell never written can be told from a
  // sum.
  std::vector<float> a(12, -1.0f);
  int32_t result = -9, columns = 0, rows = 0;
  // Columns 1-4 and rows 1-4 in bins of 2: four sums of four pixels each.
  FIO_IN_IQRIMAGE(unit, 1, false, false, 3, 4, 1, 1, 4, 4, 2, 2, result, columns, rows, a.data(), status);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(rows, 2);
  // Takes columns from 1 and rows from 1 at the bottom, as the routine does, and turns them into
  // the pattern's counting from 0 at the top.
  auto p = [](int c, int y) { return pattern(8, false, c - 1, kHeight - y); };
  // The first bin is 202 + 215 + 137 + 150 = 704.
  EXPECT_EQ(a[0], p(1, 1) + p(2, 1) + p(1, 2) + p(2, 2));
  EXPECT_EQ(a[1], p(3, 1) + p(4, 1) + p(3, 2) + p(4, 2));
  EXPECT_EQ(a[3], p(1, 3) + p(2, 3) + p(1, 4) + p(2, 4));
  // The array is 3 wide but only 2 bins fill a row, so the second row of bins starts at a[3] and
  // a[2] is left alone.
  EXPECT_EQ(a[2], -1.0f);

  // Three bins would fit the array, but column 6 is beyond the image's 5 columns: a region partly
  // outside gives -1.
  FIO_IN_IQRIMAGE(unit, 1, false, false, 3, 4, 1, 1, 6, 4, 2, 2, result, columns, rows, a.data(), status);
  EXPECT_EQ(result, -1);
  // A region that starts at column 6 lies wholly outside the image and has a result of its own, 4.
  FIO_IN_IQRIMAGE(unit, 1, false, false, 3, 4, 6, 1, 6, 1, 1, 1, result, columns, rows, a.data(), status);
  EXPECT_EQ(result, 4);
  // The file has no second image, which is reported in the result and not in the status. Image
  // number 0 below is a wrong argument and does set the status.
  FIO_IN_IQRIMAGE(unit, 2, false, false, 3, 4, 1, 1, 1, 1, 1, 1, result, columns, rows, a.data(), status);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(a[2], -1.0f);
  int32_t w_result = -9;
  int64_t width = 0, height = 0;
  FIO_TIFF_IMAGESIZE(unit, 2, w_result, width, height, status);
  EXPECT_EQ(w_result, 2);
  FIO_TIFF_IMAGESIZE(unit, 0, w_result, width, height, status);
  EXPECT_EQ(status, IO_BASE + 17);

  struct Bad {
    int32_t dim_x, dim_y, image, x0, y0, x1, y1, xb, yb, status;
  };
  // Zero sizes, a zero image number and zero bins come first. Then the column range fails in three
  // ways: it runs backwards from 2 to 1, its 4 columns exceed the array's 3, or its single column
  // does not fill one bin of 2. The last case asks for 5 rows where the array has 4.
  const Bad bad[] = {{0, 4, 1, 1, 1, 1, 1, 1, 1, FIO_BASE + 1},  {3, 0, 1, 1, 1, 1, 1, 1, 1, FIO_BASE + 2},
                     {3, 4, 0, 1, 1, 1, 1, 1, 1, FIO_BASE + 17}, {3, 4, 1, 1, 1, 1, 1, 0, 1, FIO_BASE + 17},
                     {3, 4, 1, 1, 1, 1, 1, 1, 0, FIO_BASE + 18}, {3, 4, 1, 2, 1, 1, 1, 1, 1, FIO_BASE + 13},
                     {3, 4, 1, 1, 1, 4, 1, 1, 1, FIO_BASE + 13}, {3, 4, 1, 1, 1, 1, 1, 2, 1, FIO_BASE + 13},
                     {3, 4, 1, 1, 1, 1, 5, 1, 1, FIO_BASE + 14}};
  for (const Bad& b : bad) {
    // Each case needs a good status to begin with, or it would see the error of the case before.
    IO_STATUS_RESET(status);
    FIO_IN_IQRIMAGE(unit, b.image, false, false, b.dim_x, b.dim_y, b.x0, b.y0, b.x1, b.y1, b.xb, b.yb, result, columns,
                    rows, a.data(), status);
    EXPECT_EQ(status, b.status);
  }
  close(unit);
}

// The third argument picks big-endian order and the fourth an unsigned result. FE FF is 0xFFFE =
// 65534 or -2 in little-endian order, and 0xFEFF = 65279 or -257 in big-endian order.
TEST_F(TiffUnit, BytesToIntegersInBothOrdersAndSigns) {
  const uint8_t fe_ff[] = {0xFE, 0xFF};
  EXPECT_EQ(FIO_BYTES_TO_INT(fe_ff, 2, false, true), 65534);
  EXPECT_EQ(FIO_BYTES_TO_INT(fe_ff, 2, false, false), -2);
  EXPECT_EQ(FIO_BYTES_TO_INT(fe_ff, 2, true, true), 65279);
  EXPECT_EQ(FIO_BYTES_TO_INT(fe_ff, 2, true, false), -257);
  // Three bytes take their sign from bit 23: 0x800001 is 8388609 unsigned, and less 16777216 it is
  // -8388607.
  const uint8_t three[] = {0x80, 0x00, 0x01};
  EXPECT_EQ(FIO_BYTES_TO_INT(three, 3, true, false), -8388607);
  EXPECT_EQ(FIO_BYTES_TO_INT(three, 3, true, true), 8388609);
  const uint8_t four[] = {0xFF, 0xFF, 0xFF, 0xFE};
  // Four bytes fill the whole result, so the unsigned flag makes no difference and the value is -2
  // both ways.
  EXPECT_EQ(FIO_BYTES_TO_INT(four, 4, true, true), -2);
  EXPECT_EQ(FIO_BYTES_TO_INT(four, 4, true, false), -2);
  // Lengths outside 1 to 4 give 0.
  EXPECT_EQ(FIO_BYTES_TO_INT(four, 5, true, false), 0);
  EXPECT_EQ(FIO_BYTES_TO_INT(four, 0, true, false), 0);
}

TEST_F(TiffUnit, DirectoryEntriesGiveTheirValuesOrRefuse) {
  // A SHORT of a big-endian file holding 0x01 0x00 in its value field.
  const uint8_t short_be[12] = {0x01, 0x00, 0, 3, 0, 0, 0, 1, 0x01, 0x00, 0, 0};
  // A SHORT sits in the first two bytes of the four-byte value field. Taking all four as one
  // big-endian number would give 0x01000000 instead of 256.
  EXPECT_EQ(FIO_TIFF_INTENTRY(short_be, true, status), 256);
  const uint8_t slong_le[12] = {0, 1, 9, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(FIO_TIFF_INTENTRY(slong_le, false, status), -2);
  const uint8_t long_le[12] = {0, 1, 4, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
  // The same bytes are -2 as type 9, SLONG, but 4294967294 as type 4, LONG, which needs the 64-bit
  // return value.
  EXPECT_EQ(FIO_TIFF_INTENTRY(long_le, false, status), 4294967294LL);
  EXPECT_EQ(status, STATUS_GOOD);
  {
    const uint8_t rational[12] = {0, 1, 5, 0, 1, 0, 0, 0, 8, 0, 0, 0};
    ConsoleCapture out;
    // Type 5 is RATIONAL, not an integer type. It is refused by status alone, while an integer
    // entry with several values also prints a warning.
    FIO_TIFF_INTENTRY(rational, false, status);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(status, FIO_BASE + 1005);
  }
  IO_STATUS_RESET(status);
  {
    const uint8_t four_longs[12] = {0, 1, 4, 0, 4, 0, 0, 0, 8, 0, 0, 0};
    ConsoleCapture out;
    FIO_TIFF_INTENTRY(four_longs, false, status);
    EXPECT_EQ(out.text(), "WARNING: TIFF Integer tag contains        4 values\n");
    EXPECT_EQ(status, FIO_BASE + 1005);
  }
  IO_STATUS_RESET(status);

  // Values elsewhere in the file: the header bytes of a little-endian file.
  const int32_t unit = open(fixture("u8_ii.tif"));
  int64_t values[3] = {-1, -1, -1};
  uint8_t work[12];
  int32_t retstat = -9, n = -9;
  const uint8_t two_longs[12] = {0x11, 1, 4, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  // Two LONGs need 8 bytes and do not fit the entry, so its value field is an address, here byte
  // 0. The header bytes 49 49 2A 00 then read as 0x002A4949.
  FIO_TIFF_INTS(unit, two_longs, false, 3, retstat, n, values, work, status);
  EXPECT_EQ(retstat, 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(values[0], 0x002A4949);
  EXPECT_EQ(values[1], 28);  // the file's first directory offset
  const uint8_t two_shorts[12] = {0x11, 1, 3, 0, 2, 0, 0, 0, 7, 0, 9, 0};
  // Two SHORTs take exactly the four bytes of the value field and are read from the entry itself.
  FIO_TIFF_INTS(unit, two_shorts, false, 3, retstat, n, values, work, status);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(values[0], 7);
  EXPECT_EQ(values[1], 9);
  const uint8_t four_shorts[12] = {0x11, 1, 3, 0, 4, 0, 0, 0, 0, 0, 0, 0};
  n = -9;
  // Four values do not fit an array of 3: the call returns 1 with a count of 0 and leaves the
  // status good, so the caller has to look at retstat.
  FIO_TIFF_INTS(unit, four_shorts, false, 3, retstat, n, values, work, status);
  EXPECT_EQ(retstat, 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(status, STATUS_GOOD);

  // Byte reads: none at all; past the end the bytes come back zero.
  uint8_t buffer[8];
  // A pattern that is not zero shows both that a read of no bytes writes nothing and that the
  // zeros further down were really stored.
  std::memset(buffer, 0x55, sizeof buffer);
  FIO_TREAD_BYTES(unit, 0, 8, 0, buffer, status);
  EXPECT_EQ(buffer[0], 0x55);
  FIO_TREAD_BYTES(unit, 126, 8, 8, buffer, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(buffer[3], 0x00);
  EXPECT_EQ(buffer[7], 0x00);
  FIO_TREAD_BYTES(unit, 0, 0, 0, buffer, status);
  EXPECT_EQ(status, FIO_BASE + 1);
  IO_STATUS_RESET(status);
  // The third argument is the room in the buffer and the fourth the bytes wanted: 9 into 8 is
  // refused, as is a buffer of no size above.
  FIO_TREAD_BYTES(unit, 0, 8, 9, buffer, status);
  EXPECT_EQ(status, FIO_BASE + 5);
  close(unit);
}

// Files written by the independent TIFF library, in both byte orders and
// several strip layouts, read back value by value.
TEST_F(TiffInput, FilesWrittenByTifffileReadBackExactly) {
  if (std::system("/usr/bin/python3 -c 'import tifffile, numpy' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-tifffile is not installed";
  const std::string script = path("write.py");
  {
    std::ofstream py(script);
    // Writes 16 files: four kinds in two byte orders and two strip layouts. Seven rows a strip put
    // the 7-row image in one strip, while two rows a strip make four strips, the last with one
    // row.
    py << "import sys, numpy, tifffile\n"
          "folder = sys.argv[1]\n"
          "n = numpy.arange(6 * 7).reshape(7, 6)\n"
          "arrays = {'u8': (n * 37 % 256).astype('u1'), 'u16': (n * 1543 % 65536).astype('u2'),\n"
          "          'i32': (n * 98765 - 2000000).astype('i4'), 'f32': (n * 0.25 - 1.5).astype('f4')}\n"
          "for kind, a in arrays.items():\n"
          "    for order in '<>':\n"
          "        for rps in (7, 2):\n"
          "            tifffile.imwrite(f'{folder}/{kind}_{\"ii\" if order == \"<\" else \"mm\"}_{rps}.tif', a,\n"
          "                             byteorder=order, rowsperstrip=rps, photometric='minisblack')\n";
  }
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + dir_.string()).c_str()), 0);
  for (const char* kind : {"u8", "u16", "i32", "f32"})
    for (const char* order : {"ii", "mm"})
      for (int rps : {7, 2}) {
        const std::string file = path(std::string(kind) + "_" + order + "_" + std::to_string(rps) + ".tif");
        SCOPED_TRACE(file);
        IMAGE_RECORD r = make_record(6, 7, false);
        ASSERT_EQ(read(file, r), 0) << console;
        for (int j = 1; j <= 7; ++j)
          for (int i = 1; i <= 6; ++i) {
            // numpy counts from the top left, so record row 7 starts at n = 0 and record row 1 at
            // n = 36.
            const long n = (7 - j) * 6 + (i - 1);
            float want = 0;
            // These formulas repeat those in the script above; change both together.
            if (std::string(kind) == "u8") want = static_cast<float>(n * 37 % 256);
            if (std::string(kind) == "u16") want = static_cast<float>(n * 1543 % 65536);
            if (std::string(kind) == "i32") want = static_cast<float>(n * 98765 - 2000000);
            if (std::string(kind) == "f32") want = static_cast<float>(n) * 0.25f - 1.5f;
            EXPECT_EQ(r.data[r.index(i, j)], want) << i << "," << j;
          }
      }
}


// Every sample size, sign and byte order written by the independent TIFF
// writers: python3-tifffile (which leaves SampleFormat out for unsigned
// integers) and the TIFF tools (raw2tiff, which writes SampleFormat 1 for
// them, and tiffcp for the other byte order). The values come back as
// written, signed and unsigned alike. A sample format the reader cannot
// read is refused with a message that names it.
TEST_F(TiffInput, SampleFormatGivesTheSignAndKindOfEverySampleSize) {
  if (std::system("/usr/bin/python3 -c 'import tifffile, numpy' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-tifffile is not installed";
  if (std::system("command -v raw2tiff >/dev/null 2>&1 && command -v tiffcp >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "libtiff-tools is not installed";
  struct Kind {
    // The name is the numpy type code and also the start of the file names; its first letter
    // decides below which kinds have a SampleFormat 1 file.
    const char* name;
    std::vector<double> values;  // the rows of 3 pixels, top row first
  };
  // The values lie at the edges of each range, where a wrong sign or size shows. 35849 of u2 and
  // -29687 of i2 have the same 16 bits, so only the sample format tells them apart.
  const std::vector<Kind> kinds = {
      {"u1", {0, 1, 127, 128, 200, 255}},
      {"i1", {-128, -1, 0, 1, 100, 127}},
      {"u2", {0, 35849, 32768, 65535, 7, 1}},
      {"i2", {-29687, -32768, 32767, -1, 0, 5}},
      {"u4", {3000000000.0, 4294967295.0, 2147483648.0, 0, 1, 2147483647.0}},
      {"i4", {-2147483648.0, 2147483647.0, -1, 0, -3000000, 3000000}},
      {"f4", {-1.5, 0.25, 3.0e38, -7, 1.0e-20, 0}},
  };
  const std::string script = path("write.py");
  {
    std::ofstream py(script);
    py << "import sys, numpy, tifffile\n"
          "folder = sys.argv[1]\n"
          "kinds = {";
    for (const Kind& kind : kinds) {
      py << "'" << kind.name << "': [";
      // Seventeen significant digits carry a double through text without loss.
      for (const double v : kind.values) py << std::setprecision(17) << v << ", ";
      py << "], ";
    }
    py << "}\n"
          "for kind, values in kinds.items():\n"
          "    a = numpy.array(values).astype(kind).reshape(2, 3)\n"
          "    a.astype('<' + kind).tofile(f'{folder}/{kind}.raw')\n"
          "    for order in '<>':\n"
          "        tifffile.imwrite(f'{folder}/{kind}_{\"ii\" if order == \"<\" else \"mm\"}.tif', a,\n"
          "                         byteorder=order, photometric='minisblack')\n"
          "tifffile.imwrite(f'{folder}/f2.tif', numpy.ones((2, 3), 'f2'), photometric='minisblack')\n";
  }
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + dir_.string()).c_str()), 0);
  // Unsigned integers with SampleFormat 1, in both byte orders.
  std::string commands;
  // Each command ends in && and the closing true completes the chain, so one exit code tells
  // whether every step worked. tiffcp -B makes the big-endian copy from the little-endian file.
  for (const auto& [kind, type] : {std::pair{"u1", "byte"}, std::pair{"u2", "short"}, std::pair{"u4", "long"}}) {
    const std::string ii = path(std::string(kind) + "_ii_format_1.tif");
    commands += std::string("raw2tiff -M -w 3 -l 2 -d ") + type + " -c none " + path(std::string(kind) + ".raw") + " " +
                ii + " && tiffcp -B -c none " + ii + " " + path(std::string(kind) + "_mm_format_1.tif") + " && ";
  }
  ASSERT_EQ(std::system(("(" + commands + "true) >/dev/null 2>&1").c_str()), 0);
  // 16-bit samples of the undefined format: SampleFormat 1 of the tool's
  // file made 4.
  {
    std::vector<unsigned char> bytes = read_file(path("u2_ii_format_1.tif"));
    ASSERT_GE(bytes.size(), 8u);
    // Bytes 4 to 7 of the header hold the directory's position, low byte first, as this file is
    // little-endian.
    const std::size_t directory = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<std::size_t>(bytes[7]) << 24);
    ASSERT_LT(directory + 2, bytes.size());
    const std::size_t entries = bytes[directory] | (bytes[directory + 1] << 8);
    bool patched = false;
    for (std::size_t e = 0; e < entries; ++e) {
      // The entries start after the 2-byte count and take 12 bytes each; the value begins at byte
      // 8 of an entry.
      unsigned char* entry = bytes.data() + directory + 2 + 12 * e;
      if ((entry[0] | (entry[1] << 8)) != 339) continue;
      entry[8] = 4;
      patched = true;
    }
    // If the tag were absent, void.tif would be an ordinary readable file and the refusal below
    // would be tested on nothing.
    ASSERT_TRUE(patched);
    write_file(path("void.tif"), bytes);
  }

  for (const Kind& kind : kinds)
    for (const char* order : {"ii", "mm"})
      for (const char* format : {"", "_format_1"}) {
        // The tool wrote its files just for the unsigned kinds; signed and real kinds exist
        // without the suffix only.
        if (*format != '\0' && kind.name[0] != 'u') continue;
        const std::string file = path(std::string(kind.name) + "_" + order + format + ".tif");
        SCOPED_TRACE(file);
        IMAGE_RECORD r = make_record(3, 2, false);
        ASSERT_EQ(read(file, r), 0) << console;
        // Record row 2 takes the first three values and row 1 the last three. The expected value
        // is rounded to float like the pixel, so 4294967295 is compared as 4294967296.
        for (int j = 1; j <= 2; ++j)
          for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(r.data[r.index(i, j)], static_cast<float>(kind.values[static_cast<std::size_t>((2 - j) * 3 + i - 1)]))
                << i << "," << j;
      }

  const std::pair<const char*, const char*> refused[] = {
      {"f2.tif", "WARNING: Un-supported sample format (3, IEEE real) for 16 bits per pixel"},
      {"void.tif", "WARNING: Un-supported sample format (4, undefined) for 16 bits per pixel"},
  };
  for (const auto& [file, line] : refused) expect_refused(file, line);
}

// Layouts of several samples a pixel, written by python3-tifffile, and a
// SampleFormat tag whose count is neither 1 nor the samples a pixel (the
// count of a one-sample file's tag made 2) are refused with a warning that
// names what is not read; the status stays good and the data as they were.
TEST_F(TiffInput, SeveralSamplesAPixelAndOtherSampleFormatCountsAreRefused) {
  if (std::system("/usr/bin/python3 -c 'import tifffile, numpy' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-tifffile is not installed";
  // The last part of the program changes the SampleFormat entry, tag 339, of a one-sample file to
  // a count of 2 with the value 2 twice. Both values fit in the entry, so nothing else in the file
  // has to move.
  ASSERT_TRUE(run_python("import struct, sys, numpy, tifffile\n"
                         "folder = sys.argv[1]\n"
                         "two = numpy.arange(12).reshape(2, 3, 2).astype('i2')\n"
                         "for order in '<>':\n"
                         "    name = 'ii' if order == '<' else 'mm'\n"
                         "    tifffile.imwrite(f'{folder}/two_{name}.tif', two, byteorder=order,\n"
                         "                     photometric='minisblack', planarconfig='contig')\n"
                         "tifffile.imwrite(f'{folder}/rgb.tif', numpy.zeros((2, 3, 3), 'u1'), photometric='rgb')\n"
                         "tifffile.imwrite(f'{folder}/one.tif', numpy.ones((2, 3), 'i2'), photometric='minisblack')\n"
                         "b = bytearray(open(f'{folder}/one.tif', 'rb').read())\n"
                         "ifd = struct.unpack_from('<I', b, 4)[0]\n"
                         "for e in range(struct.unpack_from('<H', b, ifd)[0]):\n"
                         "    at = ifd + 2 + 12 * e\n"
                         "    if struct.unpack_from('<H', b, at)[0] == 339:\n"
                         "        struct.pack_into('<IHH', b, at + 4, 2, 2, 2)\n"
                         "open(f'{folder}/formats.tif', 'wb').write(b)\n"));
  // The first three files fail on the samples a pixel. The last has one sample, so it passes that
  // check and is refused for its count of formats.
  const std::pair<const char*, const char*> refused[] = {
      {"two_ii.tif", "WARNING: Un-supported number of samples per pixel (2)"},
      {"two_mm.tif", "WARNING: Un-supported number of samples per pixel (2)"},
      {"rgb.tif", "WARNING: Un-supported number of samples per pixel (3)"},
      {"formats.tif", "WARNING: Un-supported number of SampleFormat values (2); samples per pixel: 1"},
  };
  for (const auto& [file, line] : refused) expect_refused(file, line);
}

}  // namespace
}  // namespace talvo::test::tiff_input_test
