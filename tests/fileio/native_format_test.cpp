/*
 * Writes images to disk in a format of 512-byte records, reads them back and checks both the bytes
 * and the restored records. An item is a text record starting with a backslash, a name and a
 * colon, followed by as many binary data records as its count says. Most tests fill an image and
 * an experiment record, write a file, perhaps alter its bytes, and read it into a second record
 * preset with different values, so that a field the reader failed to touch shows up. Two outcomes
 * are kept apart throughout: the return code tells about the file, the inherited status about
 * misuse by the caller.
 */
#include "fileio/native/native_format.h"

#include <algorithm>
#include <bit>
#include <csignal>
#include <sys/resource.h>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/native/native_items.h"
#include "fileio/stream/record_file.h"
#include "support/chosen_file.h"
#include "fileio_fixture.h"

namespace talvo::test::native_format_test {
namespace {

// Fixture that drives the writer and the reader as a user would: answers are queued as keyboard
// input before a call and console text is captured during it. The status passed to both comes from
// the base class, so a test can check it after a helper returns.
class NativeFormat : public FileioRun {
 protected:
  // Writes the record through the keyboard writer under the name.
  void write(const std::string& name, const IMAGE_RECORD& data, const EXPERIMENT_RECORD& ex) {
    // The name has to be queued before the writer runs, because with its first argument false the
    // writer takes the file name from the input.
    input(name + "\n");
    // A value the tests do not expect from any call, so a return code left unset cannot pass for
    // success.
    int32_t rc = -9;
    ConsoleCapture out;
    FIO_OUT_TALVO(false, "", data, ex, rc, status);
    ASSERT_EQ(rc, 0) << out.text();
    ASSERT_EQ(status, STATUS_GOOD);
  }
  // Reads the named file; the console output is returned.
  std::string read(const std::string& name, IMAGE_RECORD& data, EXPERIMENT_RECORD& ex, int32_t& rc) {
    // The reader gets a local copy of the name, so the caller's string stays as it was whatever
    // the reader does with its argument.
    std::string n = name;
    ConsoleCapture out;
    FIO_IN_TALVO(true, n, data, ex, rc, status);
    return out.text();
  }
  // The byte offset of the named item's record in a file's bytes.
  static std::size_t item_record(const std::vector<unsigned char>& file, const std::string& item) {
    // Items begin on record boundaries, so looking at every 512th byte is enough. The comparison
    // takes in the backslash and the colon, hence size + 2, so a longer name that merely starts
    // with this one does not match.
    for (std::size_t n = 0; n * 512 < file.size(); ++n)
      if (std::memcmp(file.data() + n * 512, ("\\" + item + ":").data(), item.size() + 2) == 0) return n * 512;
    // A missing item fails the test but does not stop it; the caller goes on with offset 0, the
    // start of the file.
    ADD_FAILURE() << item;
    return 0;
  }
  template <typename Array>
  static std::vector<uint32_t> bits(const Array& v, std::size_t n) {
    // Copies the floats as raw words so that they compare by bit pattern: a NaN is unequal to
    // itself and -0.0f equals 0.0f, which would make a comparison of floats fail or pass wrongly.
    // The array must hold at least n values.
    std::vector<uint32_t> b(n);
    std::memcpy(b.data(), v.data(), n * sizeof(float));
    return b;
  }
  // A data set with values of every kind, a mask pattern, axes, variances
  // and all the experiment values the format carries.
  static void fill(IMAGE_RECORD& r, EXPERIMENT_RECORD& ex) {
    // Fills every element first; the four special values below then replace the first ones, so the
    // data must have at least four elements.
    for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = std::sin(static_cast<float>(i)) * 1.0e5f;
    r.data[0] = -0.0f;
    r.data[1] = std::bit_cast<float>(0x7fc01234u);  // a NaN with a payload
    r.data[2] = std::numeric_limits<float>::infinity();
    r.data[3] = std::numeric_limits<float>::denorm_min();
    // The pattern repeats after 21 elements, which does not divide the 32 bits of a packed mask
    // word, so a shift by a bit or a word changes the result. It begins 1, 1, 0, 1, 0, 0, 1, 0, 1.
    for (std::size_t i = 0; i < r.mask.size(); ++i) r.mask[i] = (i % 3 == 0 || i % 7 == 1) ? 1 : 0;
    r.mask_defined = true;
    // The steps between columns grow (0.30, 0.31, 0.34, 0.39), so these values cannot be mistaken
    // for the evenly spaced axis used when a file has none.
    for (std::size_t i = 0; i < r.XAXIS.size(); ++i) r.XAXIS[i] = 0.01f * static_cast<float>(i * i) + 0.3f;
    for (std::size_t i = 0; i < r.YAXIS.size(); ++i) r.YAXIS[i] = -2.5f * static_cast<float>(i);
    for (std::size_t i = 0; i < r.variances.size(); ++i) r.variances[i] = static_cast<float>(i) / 7.0f;
    r.title = "Round trip: \"title\" with ~!@#$%^&*()";
    r.x_axis_label = "2-theta (degrees)";
    r.y_axis_label = "Azimuth";
    r.z_axis_label = "Counts";
    r.overload_value = 65535.5f;
    r.image_type = 2;
    // The two pixel sizes differ, so exchanging x and y would be noticed.
    ex.x_pixel_size = 1.5e-4f;
    ex.y_pixel_size = 1.75e-4f;
    ex.beam_centre_defined = true;
    ex.x_beam = 101.25f;
    ex.y_beam = -3.5f;
    ex.distance_defined = true;
    ex.sample_distance = 0.2345f;
    ex.wavelength_defined = true;
    ex.wavelength = 1.0e-10f;
  }
};

// Pins the layout on disk byte by byte with a 3 by 2 image, which a round trip cannot do: a writer
// and reader that were wrong in the same way would still agree with each other.
TEST_F(NativeFormat, WorkedExampleGivesExactlyTheStatedRecords) {
  IMAGE_RECORD r = make_record(3, 2, false);
  EXPERIMENT_RECORD ex;
  r.image_type = 1;
  r.mask[1] = 1;
  r.mask[5] = 1;
  std::string name = path("example.tvo");
  write(name, r, ex);
  std::vector<unsigned char> bytes = read_file(name);
  // Twenty records of 512 bytes. The four entries that are null below, records 12, 14, 17 and 19,
  // are the binary data of the item just before them.
  ASSERT_EQ(bytes.size(), 10240u);
  // Records are numbered from 1 here, so record 1 starts at byte 0 and record 12 at byte 11 * 512.
  auto record = [&](int n) { return std::string(reinterpret_cast<const char*>(bytes.data()) + (n - 1) * 512, 512); };
  const char* names[] = {"$TFF_START",   "$BIG_ENDIAN",  "header",       "title",        "x_axis_label",
                         "y_axis_label", "z_axis_label", "x_pixel_size", "y_pixel_size", "overload_value",
                         "data_array",   nullptr,        "data_mask",    nullptr,        "image_type",
                         "x_axis",       nullptr,        "y_axis",       nullptr,        "$TFF_END"};
  for (int n = 1; n <= 20; ++n) {
    std::string rec = record(n);
    // Data records carry raw values, with neither a name at the front nor a newline at the end, so
    // the checks below do not apply to them.
    if (names[n - 1] == nullptr) continue;
    std::string head = std::string("\\") + names[n - 1] + ":";
    EXPECT_EQ(rec.substr(0, head.size()), head) << "record " << n;
    EXPECT_EQ(rec[511], '\n') << "record " << n;
  }
  // After the colon come eight hexadecimal digits for the number of data records, the type letter,
  // and for a string its length: 0000000f is 15, the length of "TALVO Data File".
  EXPECT_EQ(record(1).substr(0, 44), "\\$TFF_START:00000000s0000000fTALVO Data File");
  EXPECT_EQ(record(2).substr(0, 35), "\\$BIG_ENDIAN:00000000s00000005FALSE");
  // The count is 1 because six floats take 24 bytes and one data record holds 128 floats. The
  // letter after "a" is the element type, r for the data and l for the mask.
  EXPECT_EQ(record(11).substr(0, 22), "\\data_array:00000001ar");
  EXPECT_EQ(record(13).substr(0, 21), "\\data_mask:00000001al");
  // A scalar keeps its value in the item record itself, hence the count of 0. Blanks fill the
  // record up to byte 511 and the newline is the last byte.
  std::string expected15 = "\\image_type:00000000i00000001";
  expected15.resize(511, ' ');
  EXPECT_EQ(record(15), expected15 + "\n");
  float v[128];
  std::memcpy(v, bytes.data() + 11 * 512, 512);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], r.data[static_cast<std::size_t>(i)]);
  // The unused rest of the record must be zero bits; comparing as floats would also let -0.0f
  // through.
  for (int i = 6; i < 128; ++i) EXPECT_EQ(std::bit_cast<uint32_t>(v[i]), 0u);
  uint32_t w[128];
  std::memcpy(w, bytes.data() + 13 * 512, 512);
  // The mask is packed one bit to an element, lowest bit first: elements 1 and 5 are set, giving 2
  // + 32 = 34.
  EXPECT_EQ(w[0], 0b100010u);
  for (int i = 1; i < 128; ++i) EXPECT_EQ(w[i], 0u);
}

// The size is chosen so that arrays span several records and end inside one: 157 * 13 = 2041
// values fill 15 data records of 128 and 121 places of a sixteenth. The X axis likewise takes one
// full record and 29 values.
TEST_F(NativeFormat, RoundTripIsBitForBit) {
  for (bool variances : {true, false}) {
    IMAGE_RECORD r = make_record(157, 13, variances);
    EXPERIMENT_RECORD ex;
    fill(r, ex);
    std::string name = path("round.tvo");
    write(name, r, ex);

    IMAGE_RECORD back = make_record(157, 13, variances);
    // Size, title and the defined flag are spoiled beforehand, so the expectations below hold only
    // if the reader sets them.
    back.defined = false;
    back.title = "previous";
    back.size = {0, 0};
    EXPERIMENT_RECORD ex_back;
    int32_t rc = -9;
    std::string out = read(name, back, ex_back, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(back.defined);
    EXPECT_EQ(back.size.x, 157);
    EXPECT_EQ(back.size.y, 13);
    EXPECT_EQ(bits(back.data, r.data.size()), bits(r.data, r.data.size()));
    EXPECT_EQ(back.mask, r.mask);
    EXPECT_TRUE(back.mask_defined);
    EXPECT_EQ(bits(back.XAXIS, 157), bits(r.XAXIS, 157));
    EXPECT_EQ(bits(back.YAXIS, 13), bits(r.YAXIS, 13));
    EXPECT_EQ(back.variances_exist, variances);
    if (variances) {
      EXPECT_EQ(bits(back.variances, r.variances.size()), bits(r.variances, r.variances.size()));
    }
    EXPECT_EQ(back.title, r.title);
    EXPECT_EQ(back.x_axis_label, r.x_axis_label);
    EXPECT_EQ(back.y_axis_label, r.y_axis_label);
    EXPECT_EQ(back.z_axis_label, r.z_axis_label);
    EXPECT_EQ(back.overload_value, r.overload_value);
    EXPECT_EQ(back.image_type, 2);
    EXPECT_EQ(ex_back, ex);
  }
}

TEST_F(NativeFormat, RegionOfInterestIsWrittenAndReadBackFromTheFirstElement) {
  IMAGE_RECORD r = make_record(30, 20, false);
  EXPERIMENT_RECORD ex;
  // The region is first column, first row, last column, last row, counted from 1 with both ends
  // included: 14 - 5 + 1 = 10 columns and 7 - 3 + 1 = 5 rows.
  r.roi = {5, 3, 14, 7};
  std::string name = path("roi.tvo");
  write(name, r, ex);
  IMAGE_RECORD back = make_record(30, 20, false);
  int32_t rc = -9;
  read(name, back, ex, rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(back.size.x, 10);
  EXPECT_EQ(back.size.y, 5);
  // Element (1, 1) read back is (5, 3) of the source, hence the offsets of 4 and 2.
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 1; x <= 10; ++x) EXPECT_EQ(back.data[back.index(x, y)], r.data[r.index(x + 4, y + 2)]);
  // The axes are cut along with the data. Their indices count from 0, so column 5 of the source is
  // XAXIS[4], and the fifth row read is source row 7, YAXIS[6].
  EXPECT_EQ(back.XAXIS[0], r.XAXIS[4]);
  EXPECT_EQ(back.YAXIS[4], r.YAXIS[6]);
}

// A file wider, higher or both than the arrays: the part that fits is read,
// and the part of its mask and variances read goes with the part of the
// data read, whatever the record held before.
TEST_F(NativeFormat, FileLargerThanTheArraysReadsWhatFitsWithItsMaskAndAWarning) {
  IMAGE_RECORD r = make_record(40, 30, true);
  EXPERIMENT_RECORD ex;
  fill(r, ex);
  std::string name = path("big.tvo");
  write(name, r, ex);
  // The reader announces the extent of any array in the file that is larger than its destination.
  // An axis counts as an array one row high, so the 30 row positions appear as 30 by 1.
  const std::string whole = "File array size =         40        30\n";
  const std::string data_cut = whole + "WARNING: Not all of the data could be input\n";
  const std::string mask_cut = whole + "WARNING: Not all of the data mask could be input\n";
  const std::string x_axis_cut = "File array size =         40         1\n";
  const std::string y_axis_cut = "File array size =         30         1\n";
  struct Case {
    const char* what;
    int32_t x, y;
    std::string messages;
  };
  // The messages follow the order in which the arrays are read: data, mask, X axis, Y axis,
  // variances. An axis is announced only if it is itself too long, and cutting the axes or the
  // variances gives the size line without a warning.
  const Case cases[] = {
      {"wider and higher", 20, 10, data_cut + mask_cut + x_axis_cut + y_axis_cut + whole},
      {"wider", 20, 30, data_cut + mask_cut + x_axis_cut + whole},
      {"higher", 40, 10, data_cut + mask_cut + y_axis_cut + whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IMAGE_RECORD back = make_record(c.x, c.y, true);
    back.mask_defined = false;
    // Every element starts masked and the flag starts false, so the zeros in the file's mask have
    // to be stored too, not just its ones.
    std::fill(back.mask.begin(), back.mask.end(), uint8_t{1});
    int32_t rc = -9;
    std::string out = read(name, back, ex, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, c.messages);
    EXPECT_EQ(back.size.x, c.x);
    EXPECT_EQ(back.size.y, c.y);
    EXPECT_TRUE(back.mask_defined);
    EXPECT_TRUE(back.variances_exist);
    for (int32_t y = 1; y <= c.y; ++y)
      for (int32_t x = 1; x <= c.x; ++x) {
        // Compared as bits because element (2, 1) is a NaN. The assertion ends the test at the
        // first mismatch instead of reporting each element.
        ASSERT_EQ(std::bit_cast<uint32_t>(back.data[back.index(x, y)]), std::bit_cast<uint32_t>(r.data[r.index(x, y)]))
            << x << ", " << y;
        ASSERT_EQ(back.mask[back.index(x, y)], r.mask[r.index(x, y)]) << x << ", " << y;
        ASSERT_EQ(back.variances[back.index(x, y)], r.variances[r.index(x, y)]) << x << ", " << y;
      }
    // The axis values of the columns and rows kept are the file's.
    for (int32_t x = 0; x < c.x; ++x)
      EXPECT_EQ(back.XAXIS[static_cast<std::size_t>(x)], r.XAXIS[static_cast<std::size_t>(x)]);
    for (int32_t y = 0; y < c.y; ++y)
      EXPECT_EQ(back.YAXIS[static_cast<std::size_t>(y)], r.YAXIS[static_cast<std::size_t>(y)]);
  }
}

// A mask or variances item whose own extent is not the data array's does
// not describe the data, also where both are cut to the same arrays or the
// other item alone fits them: the record is left without it.
TEST_F(NativeFormat, MaskOrVariancesOfAnotherExtentThanTheDataAreNotTaken) {
  IMAGE_RECORD r = make_record(40, 30, true);
  EXPERIMENT_RECORD ex;
  fill(r, ex);
  std::string name = path("other.tvo");
  write(name, r, ex);
  const std::vector<unsigned char> file = read_file(name);
  // The extent fields of an array item: 8 hexadecimal digits of nx, then of
  // ny, after "\name:", the count, "a" and the element type.
  auto with_extent = [&](const std::string& item, const std::string& extent) {
    std::vector<unsigned char> b = file;
    // Adds up the fields before nx: the name with backslash and colon, 8 digits of count, 2 type
    // letters and 16 more characters. For data_mask that is 9 + 2 + 8 + 2 + 16 = 37 bytes into the
    // record. The replacement is as long as the field, so nothing moves.
    std::memcpy(b.data() + item_record(file, item) + item.size() + 2 + 8 + 2 + 16, extent.data(), extent.size());
    return b;
  };
  struct Case {
    const char* what;
    std::string item;
    std::string extent;  // nx and ny in hexadecimal
    int32_t x, y;        // the arrays
  };
  // The data are 40 by 30, or 28 and 1e in hexadecimal. A mask of 28 by 1d has 29 rows and is
  // refused even when both are cut to 20 by 10, so it is the extents in the file that must agree,
  // not the parts kept.
  const Case cases[] = {
      {"mask one row short, both cut", "data_mask", "000000280000001d", 20, 10},
      {"mask one column short, both cut", "data_mask", "000000270000001e", 20, 10},
      {"mask of the arrays' size, data cut", "data_mask", "000000140000000a", 20, 10},
      {"mask one row short, neither cut", "data_mask", "000000280000001d", 40, 30},
      {"variances one row short, both cut", "variances_array", "000000280000001d", 20, 10},
      {"variances of the arrays' size, data cut", "variances_array", "000000140000000a", 20, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(name, with_extent(c.item, c.extent));
    IMAGE_RECORD back = make_record(c.x, c.y, true);
    // The flag is set beforehand, so the reader has to clear it when it turns the mask down.
    back.mask_defined = true;
    int32_t rc = -9;
    read(name, back, ex, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(back.size.x, c.x);
    EXPECT_EQ(back.size.y, c.y);
    // One item is altered in each case; the other still matches the data and has to be taken.
    EXPECT_EQ(back.mask_defined, c.item != "data_mask");
    EXPECT_EQ(back.variances_exist, c.item != "variances_array");
  }
}

TEST_F(NativeFormat, FileOfTheOtherByteOrderReadsTheSameValues) {
  IMAGE_RECORD r = make_record(50, 9, true);
  EXPERIMENT_RECORD ex;
  fill(r, ex);
  std::string name = path("native.tvo");
  write(name, r, ex);
  // The file as a machine of the other byte order writes it: the byte-order
  // item says so and every word of the data records is reversed.
  std::vector<unsigned char> bytes = read_file(name);
  std::size_t records = bytes.size() / 512;
  std::size_t n = 0;
  // Walks from item to item: n stands on an item record, its count says how many data records
  // follow, and the step passes over them all. For the 450 data values that is 4 data records and
  // a step of 5.
  while (n < records) {
    unsigned char* rec = bytes.data() + n * 512;
    // Guards the walk: a wrong step would land in binary data, and a count taken from there would
    // send the loop anywhere.
    ASSERT_EQ(rec[0], '\\');
    std::string head(reinterpret_cast<char*>(rec), 512);
    // The value starts at byte 30: 13 for the name with its marks, 8 for the count, 1 for the type
    // and 8 for the length. The blank after TRUE overwrites the last letter of FALSE, so the
    // stored length of 5 stays right.
    if (head.rfind("\\$BIG_ENDIAN:", 0) == 0) std::memcpy(rec + 30, "TRUE ", 5);
    std::size_t colon = head.find(':');
    int32_t count = IO_HEX_TO_INT(head.substr(colon + 1, 8));
    // Only data records are reversed; item records are text and read the same in either byte
    // order. The packed mask words are reversed like the floats.
    for (int32_t k = 1; k <= count; ++k) swap_bytes(bytes.data() + (n + static_cast<std::size_t>(k)) * 512, 512, 2);
    n += 1 + static_cast<std::size_t>(count);
  }
  std::string other = path("other.tvo");
  write_file(other, bytes);

  IMAGE_RECORD back = make_record(50, 9, true);
  EXPERIMENT_RECORD ex_back;
  int32_t rc = -9;
  read(other, back, ex_back, rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(bits(back.data, r.data.size()), bits(r.data, r.data.size()));
  EXPECT_EQ(back.mask, r.mask);
  EXPECT_EQ(bits(back.XAXIS, 50), bits(r.XAXIS, 50));
  EXPECT_EQ(bits(back.YAXIS, 9), bits(r.YAXIS, 9));
  EXPECT_EQ(bits(back.variances, r.variances.size()), bits(r.variances, r.variances.size()));
  EXPECT_EQ(ex_back, ex);
}

TEST_F(NativeFormat, MissingItemsTakeTheirDefaults) {
  // A file of a data array and the end item alone.
  std::string name = path("bare.tvo");
  {
    RecordFile f(NATIVE_RECORD_LENGTH);
    ASSERT_TRUE(f.open(name, RecordFile::Mode::Replace));
    // The record position is shared by the two writes below, so the end item lands after the array
    // and its data.
    int32_t record = 1;
    std::vector<float> v = {1, 2, 3, 4, 5, 6};
    FIO_FWRITE_RARRAY(f, "data_array", DIM_RECORD{3, 2}, REGION_RECORD{1, 1, 3, 2}, v.data(), record, status);
    FIO_FWRITE_STRING(f, "$TFF_END", "End of image data", record, status);
    ASSERT_TRUE(f.close());
  }
  IMAGE_RECORD back = make_record(8, 8, true);
  // The presets differ from what a default would give, which separates three outcomes: flags the
  // reader clears, values it replaces by defaults, and values it leaves alone.
  back.mask_defined = true;
  back.title = "kept";
  back.image_type = 4;
  EXPERIMENT_RECORD ex;
  ex.wavelength_defined = true;
  ex.wavelength = 2.0e-10f;
  int32_t rc = -9;
  EXPECT_EQ(read(name, back, ex, rc), "");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(back.size.x, 3);
  EXPECT_EQ(back.size.y, 2);
  EXPECT_EQ(back.data[back.index(3, 2)], 6.0f);
  // Without an axis item the positions are pixel centres, the number of the column or row less a
  // half: column 3 is at 2.5 and row 2 at 1.5.
  EXPECT_EQ(back.XAXIS[0], 0.5f);
  EXPECT_EQ(back.XAXIS[2], 2.5f);
  EXPECT_EQ(back.YAXIS[1], 1.5f);
  EXPECT_EQ(back.overload_value, 65532.5f);
  EXPECT_EQ(ex.x_pixel_size, 1.0e-4f);
  EXPECT_EQ(ex.y_pixel_size, 1.0e-4f);
  // The pixel sizes get default values, but they are not marked as defined, so a caller can tell
  // them from sizes that were measured.
  EXPECT_FALSE(ex.pixel_sizes_defined);
  EXPECT_TRUE(ex.wavelength_defined) << "a missing item leaves value and flag";
  EXPECT_EQ(ex.wavelength, 2.0e-10f);
  EXPECT_FALSE(back.mask_defined);
  EXPECT_FALSE(back.variances_exist);
  EXPECT_EQ(back.title, "kept");
  EXPECT_EQ(back.image_type, 4);
}

// Damaged files: each gives its messages and return code 1, and the record
// stays exactly as it was.
TEST_F(NativeFormat, DamagedFilesLeaveTheRecordAsItWas) {
  IMAGE_RECORD r = make_record(16, 12, false);
  EXPERIMENT_RECORD ex;
  fill(r, ex);
  std::string good = path("good.tvo");
  write(good, r, ex);
  const std::vector<unsigned char> file = read_file(good);
  // Records: 1-10 scalars and more (beam centre, distance, wavelength make
  // 14), then "data_array".
  const std::size_t data_at = item_record(file, "data_array");
  const std::size_t name_len = std::string("data_array").size();
  // Overwrites bytes in a copy of the good file without changing its length. In the cases below,
  // name_len + 2 is where the count starts and name_len + 28 where the width starts.
  auto patched = [&](std::size_t at, const std::string& text) {
    std::vector<unsigned char> b = file;
    std::memcpy(b.data() + at, text.data(), text.size());
    return b;
  };
  // The fixed seed gives the same noise on every run.
  std::mt19937 random(12345);
  std::vector<unsigned char> noise(5000);
  for (unsigned char& c : noise) c = static_cast<unsigned char>(random());

  const std::string cut = "WARNING: Not all of the data could be input\n";
  const std::string damaged = "WARNING: File damaged or truncated: input abandoned\n";
  const std::string missing = "WARNING: Data array not found\n";
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    std::string messages;
  };
  // The 192 values need 768 bytes, so two data records. A cut at 600 leaves 88 bytes of them; a
  // cut at 3 * 512 leaves the array whole but no end item, which still counts as damage. A leading
  // 8 in a field sets the sign bit. In the largest case 186a0 is 100000, and the product of
  // 10000000000 elements does not fit 32 bits.
  const Case cases[] = {
      {"truncated in the data records", std::vector<unsigned char>(file.begin(), file.begin() + data_at + 600),
       cut + damaged},
      {"truncated after the data array", std::vector<unsigned char>(file.begin(), file.begin() + data_at + 3 * 512),
       damaged},
      {"count past the end", patched(data_at + name_len + 2, "00ffffff"), cut + damaged},
      {"negative count", patched(data_at + name_len + 2, "80000002"), cut + damaged},
      {"negative width", patched(data_at + name_len + 28, "80000010"), cut + damaged},
      {"100000 x 100000 elements", patched(data_at + name_len + 28, "000186a0000186a0"),
       "File array size =     100000    100000\n" + cut + damaged},
      {"random bytes", noise, missing},
      {"empty file", {}, missing},
  };
  for (const Case& c : cases) {
    std::string name = path("damaged.tvo");
    write_file(name, c.bytes);
    IMAGE_RECORD back = make_record(16, 12, false);
    back.title = "previous data";
    // Keeps a full copy to compare with, since a reader that stored values before finding the
    // damage would leave a mixture of old and new data.
    const IMAGE_RECORD before = back;
    EXPERIMENT_RECORD ex_back;
    int32_t rc = -9;
    std::string out = read(name, back, ex_back, rc);
    EXPECT_EQ(rc, 1) << c.what;
    EXPECT_EQ(out, c.messages) << c.what;
    // A damaged file is an ordinary outcome told by the return code; the status stays good.
    EXPECT_EQ(status, STATUS_GOOD) << c.what;
    EXPECT_EQ(back.title, "previous data") << c.what;
    EXPECT_EQ(back.defined, before.defined) << c.what;
    EXPECT_EQ(back.size.x, before.size.x) << c.what;
    EXPECT_EQ(bits(back.data, back.data.size()), bits(before.data, before.data.size())) << c.what;
    EXPECT_EQ(back.mask, before.mask) << c.what;
    EXPECT_EQ(ex_back, EXPERIMENT_RECORD{}) << c.what;
  }
}

// Damage at random places of the item records and random cuts: every read
// ends, stays inside its buffers (the sanitizers watch), and either reads
// the file or leaves the record as it was.
TEST_F(NativeFormat, RandomDamageNeverReadsOutsideOrHalfReads) {
  IMAGE_RECORD r = make_record(40, 7, true);
  EXPERIMENT_RECORD ex;
  fill(r, ex);
  std::string good = path("good.tvo");
  write(good, r, ex);
  const std::vector<unsigned char> file = read_file(good);
  std::vector<std::size_t> item_records;
  // Collects the records that start with a backslash, so that the damage falls mainly on the text
  // that steers the reader and not on plain pixel values.
  for (std::size_t n = 0; n * 512 < file.size(); ++n)
    if (file[n * 512] == '\\') item_records.push_back(n);
  std::mt19937 random(2024);
  // Mostly hexadecimal digits, so that a damaged field often still parses and gives a wrong
  // number. The second 8 makes negative fields likelier, and the colon, backslash, blank and
  // newline break the structure.
  const char digits[] = "0123456789abcdef8:\\ \n";
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<unsigned char> bytes = file;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      std::size_t rec = item_records[random() % item_records.size()];
      // The first 60 bytes reach through the extents of even the longest array name here: for
      // variances_array they end at 15 + 28 + 16 = 59.
      std::size_t at = rec * 512 + random() % 60;
      bytes[at] = static_cast<unsigned char>(digits[random() % (sizeof(digits) - 1)]);
    }
    // About a third of the trials are also cut, to any length from 0 to one byte short of the
    // whole.
    if (random() % 3 == 0) bytes.resize(random() % bytes.size());
    std::string name = path("fuzz.tvo");
    write_file(name, bytes);
    // The arrays are narrower than the file, 30 against 40 columns, but higher, 9 against 7 rows,
    // so an undamaged reading is cut in one direction and leaves room in the other.
    IMAGE_RECORD back = make_record(30, 9, true);
    back.title = "before";
    const image_array<float> before = back.data;
    EXPERIMENT_RECORD ex_back;
    int32_t rc = -9;
    read(name, back, ex_back, rc);
    ASSERT_TRUE(rc == 0 || rc == 1) << "trial " << trial;
    EXPECT_EQ(status, STATUS_GOOD);
    if (rc == 1) {
      EXPECT_EQ(back.title, "before") << "trial " << trial;
      EXPECT_EQ(bits(back.data, back.data.size()), bits(before, before.size())) << "trial " << trial;
    } else {
      EXPECT_LE(back.size.x, 30);
      EXPECT_LE(back.size.y, 9);
    }
  }
}

TEST_F(NativeFormat, WriterFailuresAreReported) {
  IMAGE_RECORD r = make_record(4, 4, false);
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  input(path("no/such/dir/x.tvo") + "\n");
  {
    ConsoleCapture out;
    FIO_OUT_TALVO(false, "", r, ex, rc, status);
    EXPECT_NE(out.text().find("WARNING: The TALVO format file \"" + path("no/such/dir/x.tvo") +
                              "\" cannot be written: the folder \"" + path("no/such/dir") + "\" does not exist\n"),
              std::string::npos)
        << out.text();
  }
  EXPECT_NE(rc, 0);
  // The writer must not create the missing folders on the way to failing.
  EXPECT_FALSE(std::filesystem::exists(path("no")));

  input("\n");  // the kept name is offered again
  {
    ConsoleCapture out;
    FIO_OUT_TALVO(false, "", r, ex, rc, status);
  }
  EXPECT_NE(rc, 0);

  {
    // A file-size limit below the file's size: the last records cannot be
    // written, and the writer says so.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Room for 8 records, while this file needs 20. With the signal ignored, a write past the
    // limit returns an error instead of ending the process. Lowering the soft limit alone lets it
    // be raised again afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    input(path("limited.tvo") + "\n");
    ConsoleCapture out;
    FIO_OUT_TALVO(false, "", r, ex, rc, status);
    // Restored before anything is checked, because the limit holds for the whole process and would
    // spoil later file writes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::string text = out.text();
    EXPECT_EQ(rc, 2);
    EXPECT_NE(text.find("WARNING: The TALVO format file \"" + path("limited.tvo") +
                        "\" cannot be written: it could not be written whole (the disk or the quota is full, or a "
                        "file size limit was reached)\n"),
              std::string::npos)
        << text;
  }

  IMAGE_RECORD bad = make_record(4, 4, false);
  // The region ends at column 5 of an array 4 wide. This is the caller's mistake, not a trouble
  // with the file, so it is told by the status.
  bad.roi.x_end = 5;
  ConsoleCapture out;
  FIO_OUT_TALVO(false, "", bad, ex, rc, status);
  EXPECT_EQ(status, FIO_BASE + 5);
}

TEST_F(NativeFormat, ReaderRefusesARecordWithoutArraysBeforeAsking) {
  // A record as constructed, with no arrays to read into. No name is queued as input, since the
  // refusal has to come before the question.
  IMAGE_RECORD empty;
  EXPERIMENT_RECORD ex;
  std::string name = "x.tvo";
  int32_t rc = -9;
  FIO_IN_TALVO(false, name, empty, ex, rc, status);
  EXPECT_EQ(status, FIO_BASE + 1);
}

TEST_F(NativeFormat, GraphicalOutputOffersTheInputsNameOrTheFileSelection) {
  namespace fs = std::filesystem;
  IMAGE_RECORD r = make_record(4, 3, false);
  EXPERIMENT_RECORD ex;
  int32_t rc = -9;
  struct Case {
    bool yes;
    std::string chosen;  // the file selection's answer; empty: cancelled
    std::string written;  // the file written; empty: none
  };
  const std::string run_dir = fs::current_path().string();
  // The three ways through the dialogue: accept the offered name, refuse it and pick a file, or
  // refuse it and cancel the selection.
  const Case cases[] = {
      {true, "", run_dir + "/scan_7.tvo"},
      {false, path("picked.tvo"), path("picked.tvo")},
      {false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    std::error_code ignored;
    // Clears a file left by an earlier case or run, which would otherwise satisfy the check that
    // it exists.
    fs::remove(run_dir + "/scan_7.tvo", ignored);
    ChosenFile chosen(c.chosen, c.yes);
    ConsoleCapture quiet;
    FIO_OUT_TALVO(true, "/data/scan_7.mccd", r, ex, rc, status);
    EXPECT_EQ(status, STATUS_GOOD);
    // The offered name is the input's without its folder and with the extension replaced, so
    // /data/scan_7.mccd gives scan_7.tvo, written to the current directory and not beside the
    // input.
    EXPECT_EQ(chosen.question, std::vector<std::string>{"USE scan_7.tvo"});
    // Cancelling gives return code 1 while the status stays good.
    EXPECT_EQ(rc, c.written.empty() ? 1 : 0);
    if (!c.written.empty()) { EXPECT_TRUE(fs::exists(c.written)); }
    if (!c.yes) {
      EXPECT_EQ(chosen.prompts, (std::vector<std::string>{"SELECT OUTPUT FILE FOR", "TALVO STANDARD FORMAT"}));
    }
  }
  std::error_code ignored;
  // This file lies in the directory the tests run in, so it is removed here by name.
  fs::remove(run_dir + "/scan_7.tvo", ignored);
}

}  // namespace
}  // namespace talvo::test::native_format_test
