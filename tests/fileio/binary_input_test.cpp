/*
 * Tests the reading of raw binary images and the '.info' text file that describes them. The header
 * tests write or fake such a file and parse it back; the image tests lay out raw bytes, answer the
 * keyboard dialogue and check pixels, variances, axes and labels. Both kinds share one fixture
 * line, the second derived from the first. Choices made in the dialogue live on in a database and
 * in the file input state, so a test that depends on them sets or inspects them itself. Byte
 * patterns are copied straight from memory, so a little-endian machine is assumed.
 */
#include "fileio/detector/binary_input.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "fileio/detector/info_header.h"
#include "fileio_fixture.h"

namespace talvo::test::binary_input_test {
namespace {

// Debian's python3, which has python3-numpy, even where another python3
// comes first on the PATH.
std::string python() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}
// The exit code is 0 only if the interpreter starts and the import works, so a missing python3 and
// a missing numpy give the same answer. The error text is discarded to keep the test output
// readable.
bool have_numpy() { return std::system((python() + " -c 'import numpy' 2>/dev/null").c_str()) == 0; }

class InfoHeader : public FileioRun {
 protected:
  // Splits at line feeds only, so a stray carriage return stays in its line and breaks an exact
  // comparison. A last line without a line feed is kept, a closing line feed adds no empty line,
  // and an empty file gives no lines.
  static std::vector<std::string> lines_of(const std::string& name) {
    auto bytes = read_file(name);
    std::vector<std::string> lines;
    std::string line;
    for (unsigned char c : bytes) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line.push_back(static_cast<char>(c));
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
};

// What binary output writes for a region of a 1024 x 512 image.
TEST_F(InfoHeader, WritesTheExactLayoutAndReadsItBack) {
  IMAGE_RECORD image = make_record(1024, 512, false);
  image.title = "";
  image.x_axis_label = "Columns";
  image.y_axis_label = "Rows";
  // The two trailing blanks must not reach the file: the label is expected as "Counts" both in the
  // header and after reading back.
  image.z_axis_label = "Counts  ";
  EXPERIMENT_RECORD ex;
  // The record holds metres and the header microns, so 1.0e-4 is written as 100.000 and 5.0e-5 as
  // 50.000.
  ex.x_pixel_size = 1.0e-4f;
  ex.y_pixel_size = 5.0e-5f;
  const std::string bin = path("img.bin");
  {
    ConsoleCapture out;
    FIO_OUT_HEADERFILE(bin, image, ex, -1.5f, 65535.0f, 2, false, false, 2048, 1, true, status);
    EXPECT_EQ(out.text(), "");
  }
  ASSERT_EQ(status, STATUS_GOOD);
  // The first line names the file without its folder. The fifteenth line appears because padding
  // is on; the unpadded header in the next test stops at fourteen.
  const std::vector<std::string> expected = {
      "Name of binary file containing image data = img.bin",
      "Number of pixels (horizontal/vertical) =       1024       512",
      "Integer data: Number of bytes per pixel =  2 (unsigned)",
      "The data has been written in \"little endian\" format. (Normal for VAX/PCs)",
      "Nominal horizontal pixel size =      100.000 (microns)",
      "Nominal vertical pixel size   =       50.000 (microns)",
      "Pixel number of first output pixel (pixel offsets) =          1         1",
      "Title = ",
      "X-axis label = Columns",
      "Y-axis label = Rows",
      "Z-axis label = Counts",
      "Input data value scaled to lowest file value  = -1.5000000E+00",
      "Input data value scaled to highest file value =  6.5535000E+04",
      "Record length =     2048 (bytes); First output record =        1",
      "Records have been padded out. ",
  };
  EXPECT_EQ(lines_of(bin + ".info"), expected);

  // Read back into a record and an experiment that hold other values.
  IMAGE_RECORD back = make_record(4, 4, false);
  // An empty title in the header counts as a value and has to replace this one, not leave it
  // standing.
  back.title = "old";
  EXPERIMENT_RECORD ex2;
  float lowest = 0.0f, highest = 0.0f;
  int32_t bytes = 0;
  // Both flags start as the opposite of the expected result, so an untouched flag would fail the
  // checks below.
  bool swap = true, is_signed = true;
  {
    ConsoleCapture out;
    // The name passed is that of the data file; the reader adds ".info" itself.
    FIO_IN_HEADERFILE(bin, back, ex2, lowest, highest, bytes, swap, is_signed, status);
    EXPECT_EQ(out.text(), "INFO: '.info' file has been found and will be used for defaults\n");
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(back.size.x, 1024);
  EXPECT_EQ(back.size.y, 512);
  EXPECT_EQ(bytes, 2);
  EXPECT_FALSE(is_signed);
  EXPECT_FALSE(swap);  // little endian on a little-endian machine
  EXPECT_FLOAT_EQ(ex2.x_pixel_size, 1.0e-4f);
  EXPECT_FLOAT_EQ(ex2.y_pixel_size, 5.0e-5f);
  // Reading the sizes fills in their values without setting this flag.
  EXPECT_FALSE(ex2.pixel_sizes_defined);
  EXPECT_EQ(back.title, "");
  EXPECT_EQ(back.z_axis_label, "Counts");
  EXPECT_FLOAT_EQ(lowest, -1.5f);
  EXPECT_FLOAT_EQ(highest, 65535.0f);
}

TEST_F(InfoHeader, SignedBigEndianUnpaddedHeaderHasFourteenLines) {
  IMAGE_RECORD image = make_record(10, 8, false);
  // The region is given as first x, first y, last x, last y, with both ends included: 7 - 3 + 1 =
  // 5 columns and 8 - 2 + 1 = 7 rows. The header describes this region and not the 10 x 8 image,
  // and the record length of 20 is one row of five 4-byte pixels.
  image.roi = {3, 2, 7, 8};
  image.title = "A title";
  EXPERIMENT_RECORD ex;
  const std::string bin = path("four.bin");
  FIO_OUT_HEADERFILE(bin, image, ex, 0.0f, 1.0f, 4, true, true, 20, 3, false, status);
  auto lines = lines_of(bin + ".info");
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[1], "Number of pixels (horizontal/vertical) =          5         7");
  // "(signed)" is followed by two blanks, which make it as long as "(unsigned)"; lines are
  // compared whole, so the blanks matter.
  EXPECT_EQ(lines[2], "Integer data: Number of bytes per pixel =  4 (signed)  ");
  EXPECT_EQ(lines[3], "The data has been written in \"big endian\" format. (Normal for HP/SUN/SG)");
  EXPECT_EQ(lines[6], "Pixel number of first output pixel (pixel offsets) =          3         2");
  EXPECT_EQ(lines[7], "Title = A title");
  EXPECT_EQ(lines[13], "Record length =       20 (bytes); First output record =        3");

  IMAGE_RECORD back = make_record(2, 2, false);
  EXPERIMENT_RECORD ex2;
  float lo = 9, hi = 9;
  int32_t bytes = 0;
  bool swap = false, sign = false;
  ConsoleCapture out;
  FIO_IN_HEADERFILE(bin, back, ex2, lo, hi, bytes, swap, sign, status);
  EXPECT_EQ(bytes, 4);
  EXPECT_TRUE(sign);
  // Swapping is expected because the file is big endian and the machine is not.
  EXPECT_TRUE(swap);
  EXPECT_EQ(back.title, "A title");
}

TEST_F(InfoHeader, BadImageRecordWritesNothing) {
  IMAGE_RECORD image = make_record(4, 4, false);
  // The region ends at column 5 of an image that has 4. The record has to be refused before the
  // header is opened, otherwise an empty file would be left behind.
  image.roi = {1, 1, 5, 4};
  EXPERIMENT_RECORD ex;
  ConsoleCapture out;
  FIO_OUT_HEADERFILE(path("x.bin"), image, ex, 0, 1, 2, false, false, 8, 1, false, status);
  EXPECT_EQ(status, FIO_BASE + 5);
  EXPECT_FALSE(std::filesystem::exists(path("x.bin.info")));
}

// Damaged header files stop at their first bad line with its message; what
// earlier lines gave stays, later values are untouched, the status is good.
TEST_F(InfoHeader, DamagedFilesStopAtTheFirstBadLine) {
  const std::string good2 = "Number of pixels (horizontal/vertical) = 100 50\n";
  const std::string good3 = "Integer data: Number of bytes per pixel =  4 (signed)\n";
  const std::string good4 = "The data has been written in \"big endian\" format.\n";
  const std::string line1 = "Name of binary file containing image data = d.bin\n";
  // One damaged header with the console lines it must cause. size_x is 7, the record's own size,
  // while no size line has been accepted, and 100 afterwards; bytes stays at its preset -1 until
  // the third line is accepted.
  struct Case {
    std::string text;
    std::vector<std::string> messages;
    int32_t size_x;  // expected defined size x afterwards
    int32_t bytes;
  };
  const std::string found = "INFO: '.info' file has been found and will be used for defaults";
  const std::string wrong = "       the '.info' file is wrong or has been corrupted";
  // The cases break the header one line further on as the list goes down. What follows the "=" is
  // what gets parsed, not the wording before it: "x = 1" is taken as a horizontal pixel size,
  // whereas a size line without "=" marks the file as wrong. Zero pixels are refused just as text
  // is.
  const std::vector<Case> cases = {
      {"", {found, "WARNING: Problem reading from .info file"}, 7, -1},
      {line1 + "Number of pixels 100 50\n", {found, "ERROR: The '.info' file is the wrong file or has been corrupted"}, 7, -1},
      {line1 + "Number of pixels = 100 abc\n",
       {found, "ERROR: The image size values are not correct, the '.info' file is", "       wrong or has been corrupted"}, 7, -1},
      {line1 + "Number of pixels = 0 50\n",
       {found, "ERROR: The image size values are not correct, the '.info' file is", "       wrong or has been corrupted"}, 7, -1},
      {line1 + good2 + "bytes = 2 (sort of)\n",
       {found, "ERROR: Number of bytes per pixel, or signed/unsigned values is not correct,", wrong}, 100, -1},
      {line1 + good2 + good3, {found, "ERROR: The endianess of the data is not correctly defined,", wrong}, 100, 4},
      {line1 + good2 + good3 + good4 + "Nominal horizontal pixel size = \n",
       {found, "ERROR: The X pixel size is not correctly defined,", wrong}, 100, 4},
      {line1 + good2 + good3 + good4 + "x = 1\ny = zz\n", {found, "ERROR: The Y pixel size is not correctly defined,", wrong}, 100, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string bin = path("d.bin");
    write_text(bin + ".info", c.text);
    IMAGE_RECORD r = make_record(7, 3, false);
    EXPERIMENT_RECORD ex;
    ex.x_pixel_size = 3.0f;
    float lo = 1, hi = 2;
    int32_t bytes = -1;
    bool swap = false, sign = false;
    ConsoleCapture out;
    FIO_IN_HEADERFILE(bin, r, ex, lo, hi, bytes, swap, sign, status);
    EXPECT_EQ(out.lines(), c.messages);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(r.size.x, c.size_x);
    EXPECT_EQ(bytes, c.bytes);
    // Only the last case gets past the horizontal size: its "x = 1" means one micron, 1.0e-6
    // metres. In the others the preset 3.0 must survive.
    EXPECT_FLOAT_EQ(ex.x_pixel_size, c.text.find("y = zz") != std::string::npos ? 1.0e-6f : 3.0f);
    // The scaling limits come after every line broken here, so none of the cases may reach them.
    EXPECT_FLOAT_EQ(lo, 1.0f);
  }
}

TEST_F(InfoHeader, MissingFileChangesNothing) {
  IMAGE_RECORD r = make_record(3, 3, false);
  EXPERIMENT_RECORD ex;
  float lo = 1, hi = 2;
  int32_t bytes = 7;
  bool swap = true, sign = true;
  ConsoleCapture out;
  // Without a header the caller's presets have to come through unchanged, so they are set to
  // values that a reset would visibly alter.
  FIO_IN_HEADERFILE(path("none.bin"), r, ex, lo, hi, bytes, swap, sign, status);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"WARNING: No '.info' file, so unknown image size, and pixel sizes",
                                                   "         (Pixel sizes defaulted to 100 x 100 microns.)"}));
  EXPECT_EQ(bytes, 7);
  EXPECT_TRUE(swap && sign);
  EXPECT_EQ(status, STATUS_GOOD);
}

// Adds the image dialogue to the header fixture, so its tests can place a data file and a matching
// '.info' file in the same folder.
class BinaryInput : public InfoHeader {
 protected:
  // Reads through the keyboard dialogue with the given answers.
  std::string read(IMAGE_RECORD& r, EXPERIMENT_RECORD& ex, const std::string& answers, int32_t& rc) {
    // Answers are used up in order: file name, columns, rows, element type, then byte swap and
    // sign where the type calls for them. An empty line accepts the proposed default, and running
    // out of answers acts as the user's escape.
    input(answers);
    ConsoleCapture out;
    FIO_IN_BINARY(false, true, "", rc, r, ex, status);
    return out.text();
  }
};

// Every element type, byte order and signedness of the menu, from bytes laid
// out here; the values are the same 3 x 2 image each time.
TEST_F(BinaryInput, EveryTypeSwapAndSignednessReadsTheSameImage) {
  struct Case {
    std::string type;
    int width;
    bool swap;
    bool is_signed;
  };
  const std::vector<Case> cases = {
      {"INTEGER (2-BYTE)", 2, false, false}, {"INTEGER (2-BYTE)", 2, true, false},
      {"INTEGER (2-BYTE)", 2, false, true},  {"INTEGER (2-BYTE)", 2, true, true},
      {"4-BYTE INTEGER", 4, false, false},   {"4-BYTE INTEGER", 4, true, false},
      {"4-BYTE INTEGER", 4, false, true},    {"4-BYTE INTEGER", 4, true, true},
      {"BYTE VALUES", 1, false, false},      {"BYTE VALUES", 1, false, true},
      {"REAL (4-BYTE IEEE)", 4, false, false}, {"REAL (4-BYTE IEEE)", 4, true, false},
  };
  // No value exceeds 120, so the list fits even a signed byte and one image can serve all types.
  const std::vector<double> values = {0, 1, 100, 7, 120, 3};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + (c.swap ? " swapped" : "") + (c.is_signed ? " signed" : ""));
    std::vector<double> expected = values;
    // A negative value is what tells the signed cases apart: the byte for -7 would read as 249 if
    // the sign were ignored.
    if (c.is_signed) expected[3] = -7;
    std::vector<unsigned char> bytes;
    for (double v : expected) {
      unsigned char b[4] = {};
      if (c.type == "REAL (4-BYTE IEEE)") {
        const float f = static_cast<float>(v);
        std::memcpy(b, &f, 4);
      } else {
        const int32_t i = static_cast<int32_t>(v);
        std::memcpy(b, &i, 4);  // little-endian machine: low bytes first
      }
      // Cutting to the low bytes keeps small numbers intact, negative ones included: -7 is F9 FF
      // FF FF in memory and F9 FF in two bytes. Reversing the element then gives the other byte
      // order, so 100 changes from 64 00 to 00 64.
      std::vector<unsigned char> e(b, b + c.width);
      if (c.swap) std::reverse(e.begin(), e.end());
      bytes.insert(bytes.end(), e.begin(), e.end());
    }
    const std::string file = path("img.raw");
    write_file(file, bytes);
    // The array is larger than the 3 x 2 image, so a reader that confused the file's row length
    // with the array's would misplace the second row.
    IMAGE_RECORD r = make_record(5, 4, true);
    EXPERIMENT_RECORD ex;
    std::string answers = file + "\n3\n2\n" + c.type + "\n";
    // Single bytes have no order and reals no separate sign, so the two questions are answered for
    // the wider integers only. Superfluous answers would be left in the queue.
    if (c.width != 1 && c.type != "REAL (4-BYTE IEEE)")
      answers += std::string(c.swap ? "YES" : "NO") + "\n" + (c.is_signed ? "YES" : "NO") + "\n";
    // Choices the dialogue does not ask for these types come from the
    // database, read at every call.
    int krc = 0;
    // Both keys are set in every case, because a value kept from the case before would otherwise
    // decide how bytes and reals are read.
    IO_SET_LKEYVALUE("IN_BIN_SIGNED", c.is_signed, krc, status);
    IO_SET_LKEYVALUE("IN_BIN_SWAP", c.swap, krc, status);
    int32_t rc = -9;
    std::string text = read(r, ex, answers, rc);
    ASSERT_EQ(rc, 0) << text;
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(r.defined);
    EXPECT_EQ(r.size.x, 3);
    EXPECT_EQ(r.size.y, 2);
    for (int y = 1; y <= 2; ++y)
      for (int x = 1; x <= 3; ++x) {
        // The file runs along x first, so pixel (1, 2) is element (2 - 1) * 3 + 1 - 1 = 3, the one
        // that turns negative in the signed cases.
        EXPECT_EQ(r.data[r.index(x, y)], static_cast<float>(expected[static_cast<std::size_t>((y - 1) * 3 + x - 1)]));
        EXPECT_EQ(r.variances[r.index(x, y)], r.data[r.index(x, y)]);
      }
    EXPECT_EQ(r.title, file);
    EXPECT_EQ(r.x_axis_label, "Columns");
    EXPECT_EQ(r.y_axis_label, "Rows");
    EXPECT_EQ(r.z_axis_label, "Intensity");
    EXPECT_EQ(r.image_type, 1);
    EXPECT_FLOAT_EQ(r.XAXIS[2], 2.5f);
    EXPECT_FLOAT_EQ(r.YAXIS[1], 1.5f);
    EXPECT_EQ(r.roi.x_end, 3);
    // The limit follows from the element type alone and is the same for signed and unsigned data.
    // For two bytes, 65534.5 leaves only 65535 above it; for single bytes, 255.5 lies above every
    // possible value.
    const float overload = c.type == "INTEGER (2-BYTE)" ? 65534.5f
                           : c.type == "4-BYTE INTEGER" ? 2147483648.0f
                           : c.type == "BYTE VALUES"    ? 255.5f
                                                        : 1.7e38f;
    EXPECT_EQ(r.overload_value, overload);
  }
  // The last description is kept in the database.
  int rc = 0;
  bool flag = true;
  IO_INQ_LKEYVALUE("IN_BIN_SWAP", flag, rc, status);
  EXPECT_TRUE(flag);
  // Starts at 0 so that the expected 1 has to come from the database.
  int32_t start = 0;
  IO_INQ_IKEYVALUE("IN_BIN_START", start, rc, status);
  EXPECT_EQ(start, 1);
}

// The header file beside the data gives the defaults: 4 bytes signed makes
// "4-BYTE INTEGER" the proposed type, the size comes from its second line.
TEST_F(BinaryInput, HeaderFileGivesTheDefaults) {
  const std::string file = path("image.bin");
  std::vector<unsigned char> bytes;
  // -5 comes out right only if the data are read as signed, and 70000 does not fit in two bytes,
  // so a wrong default type cannot pass.
  for (int32_t v : {-5, 6, 70000, 8}) {
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
  }
  write_file(file, bytes);
  // The fifth line ends in CR LF, unlike the rest, and its number must still be understood.
  write_text(file + ".info",
             "Name of binary file containing image data = image.bin\n"
             "Number of pixels (horizontal/vertical) =          2         2\n"
             "Integer data: Number of bytes per pixel =  4 (signed)  \n"
             "The data has been written in \"little endian\" format. (Normal for VAX/PCs)\n"
             "Nominal horizontal pixel size =       75.000 (microns)\r\n"
             "Nominal vertical pixel size   =       80.000 (microns)\n");
  IMAGE_RECORD r = make_record(4, 4, false);
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  // Every question answered with its default.
  std::string text = read(r, ex, file + "\n\n\n\n\n\n", rc);
  ASSERT_EQ(rc, 0) << text;
  EXPECT_EQ(r.size.x, 2);
  EXPECT_EQ(r.size.y, 2);
  EXPECT_EQ(r.data[r.index(1, 1)], -5.0f);
  EXPECT_EQ(r.data[r.index(1, 2)], 70000.0f);
  // 75.000 microns in the header become 75.0e-6 metres in the experiment record.
  EXPECT_FLOAT_EQ(ex.x_pixel_size, 75.0e-6f);
  EXPECT_FLOAT_EQ(ex.y_pixel_size, 80.0e-6f);
  EXPECT_EQ(talvo::fileio_state().binary_input.data_type, "4-BYTE INTEGER");
  // The header ends after line 6: line 8 is missing, which the reader reports.
  EXPECT_NE(text.find("ERROR: The '.info' file is the wrong file or has been corrupted"), std::string::npos) << text;
}

TEST_F(BinaryInput, ShortFileLeavesTheDataAsTheyWere) {
  const std::string file = path("short.raw");
  // Ten bytes are two short of the 3 * 2 * 2 = 12 that the answers describe. The failure shows in
  // the return code and a warning, while the status stays good and the record keeps its old size,
  // title and data.
  write_file(file, std::vector<unsigned char>(10, 1));
  IMAGE_RECORD r = make_record(4, 4, false);
  const IMAGE_RECORD before = r;
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  std::string text = read(r, ex, file + "\n3\n2\nINTEGER (2-BYTE)\nNO\nNO\n", rc);
  EXPECT_EQ(rc, 5);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(r.data, before.data);
  EXPECT_EQ(r.size.x, before.size.x);
  EXPECT_EQ(r.title, before.title);
  EXPECT_NE(text.find("WARNING: The file holds less data than described"), std::string::npos);
}

// A header file that claims more data than the file holds.
TEST_F(BinaryInput, HeaderClaimingMoreDataThanTheFileHolds) {
  const std::string file = path("liar.bin");
  write_file(file, std::vector<unsigned char>(20, 7));
  // The header stops after three lines, but the size and the element width it gave still serve as
  // defaults: 100 * 50 * 2 = 10000 bytes are claimed and 20 exist.
  write_text(file + ".info",
             "Name of binary file containing image data = liar.bin\n"
             "Number of pixels (horizontal/vertical) =        100        50\n"
             "Integer data: Number of bytes per pixel =  2 (unsigned)\n");
  // The array is large enough for the claimed image, so clipping plays no part and the file's
  // length alone causes the failure.
  IMAGE_RECORD r = make_record(100, 50, false);
  const IMAGE_RECORD before = r;
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  std::string text = read(r, ex, file + "\n\n\n\n\n\n", rc);
  EXPECT_EQ(rc, 5) << text;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(r.data, before.data);
  EXPECT_EQ(r.title, before.title);
}

// A described image larger than the array is read clipped, with a warning.
TEST_F(BinaryInput, LargerImageIsClippedToTheArray) {
  const std::string file = path("big.raw");
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 8 * 6; ++i) bytes.push_back(static_cast<unsigned char>(i));
  write_file(file, bytes);
  IMAGE_RECORD r = make_record(4, 3, false);
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  std::string text = read(r, ex, file + "\n8\n6\nBYTE VALUES\n", rc);
  ASSERT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("WARNING: Internal dimensions are too small to input all of the data"), std::string::npos);
  EXPECT_EQ(r.size.x, 4);
  EXPECT_EQ(r.size.y, 3);
  // Rows advance by the file's width of 8, not by the array's 4: the third row starts at byte 16
  // and its fourth pixel is 19.
  EXPECT_EQ(r.data[r.index(4, 3)], 2 * 8 + 3);
}

// The record holds nothing beyond the image read: those values become zero,
// while the variances beyond it stay; a second read reuses the array the
// first one left behind and still gives zeros there.
TEST_F(BinaryInput, ValuesBeyondTheImageBecomeZero) {
  const std::string file = path("small.raw");
  write_file(file, std::vector<unsigned char>{1, 2, 3, 4, 5, 6});
  IMAGE_RECORD r = make_record(5, 4, true);
  // Taken before the first pass and compared after both, so the variances outside the image must
  // survive two reads.
  const IMAGE_RECORD before = r;
  EXPERIMENT_RECORD ex;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    int32_t rc = -9;
    std::string text = read(r, ex, file + "\n3\n2\nBYTE VALUES\n", rc);
    ASSERT_EQ(rc, 0) << text;
    for (int32_t y = 1; y <= 4; ++y)
      for (int32_t x = 1; x <= 5; ++x) {
        const bool inside = x <= 3 && y <= 2;
        // Inside the image the bytes count up along x, so pixel (2, 2) holds (2 - 1) * 3 + 2 = 5.
        EXPECT_EQ(r.data[r.index(x, y)], inside ? static_cast<float>((y - 1) * 3 + x) : 0.0f) << x << ", " << y;
        EXPECT_EQ(r.variances[r.index(x, y)], inside ? r.data[r.index(x, y)] : before.variances[r.index(x, y)]);
      }
  }
}

// Both failures show in the return code. The escape gives -1 and, unlike a raised error, leaves
// the status good; the absent file is noticed only after its questions have been answered.
TEST_F(BinaryInput, EscapeAndMissingFile) {
  IMAGE_RECORD r = make_record(4, 3, false);
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  read(r, ex, "", rc);  // end of input: the user escape
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(status, STATUS_GOOD);
  std::string text = read(r, ex, path("absent.raw") + "\n2\n2\nBYTE VALUES\n", rc);
  EXPECT_NE(rc, 0);
  EXPECT_NE(text.find("WARNING: Error in opening file"), std::string::npos);
  EXPECT_EQ(r.title, "Image Data");
}

// numpy writes a big-endian signed 2-byte image and its description.
TEST_F(BinaryInput, ReadsAnImageWrittenByNumpy) {
  if (!have_numpy()) GTEST_SKIP() << "python3-numpy is not installed";
  const std::string file = path("np.raw");
  // The file name stands in single quotes inside a double-quoted shell argument, so the test
  // folder's path must contain no quotes. Reshaping does not alter the bytes written; it only
  // shows the row layout.
  const std::string cmd = python() + " -c \"import numpy as np; "
                          "np.arange(-6, 6, dtype='>i2').reshape(3, 4).tofile('" + file + "')\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  IMAGE_RECORD r = make_record(4, 3, false);
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  // The two YES answers ask for swapped bytes and signed values, which is what '>i2' means on a
  // little-endian machine.
  std::string text = read(r, ex, file + "\n4\n3\nINTEGER (2-BYTE)\nYES\nYES\n", rc);
  ASSERT_EQ(rc, 0) << text;
  // The values rise by one along x, from -6 at (1, 1) to 2 * 4 + 4 - 1 - 6 = 5 at (4, 3).
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(r.data[r.index(x, y)], static_cast<float>((y - 1) * 4 + x - 1 - 6));
}

}  // namespace
}  // namespace talvo::test::binary_input_test
