/*
 * Writes native items with the FIO_FWRITE routines, then checks the file at two levels. The first
 * three tests read the raw bytes back and compare them, 512 bytes at a time, with text or words
 * worked out by hand. The last one goes through FIO_FREAD_SEARCHITEM instead, on a well-formed
 * file and on one with damaged item records. The writers share a record counter that starts at 1
 * and moves on past what was written, and each file is closed before it is read back.
 */
#include "fileio/native/native_items.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/stream/record_file.h"
#include "fileio_fixture.h"

namespace talvo::test::native_items_test {
namespace {

class NativeItems : public FileioRun {
 protected:
  // The file's records as texts of 512 bytes.
  std::vector<std::string> records(const std::string& name) {
    std::vector<unsigned char> bytes = read_file(name);
    EXPECT_EQ(bytes.size() % 512, 0u);
    std::vector<std::string> out;
    // Bytes after the last whole record are dropped here; the check above has already failed the
    // test for them.
    for (std::size_t i = 0; i + 512 <= bytes.size(); i += 512)
      out.emplace_back(reinterpret_cast<const char*>(bytes.data()) + i, 512);
    return out;
  }
  // Gives the expected item record: the head padded with blanks to 511 characters, then a line
  // feed as byte 512. A head longer than 511 would be cut.
  static std::string item(const std::string& head) {
    std::string r = head;
    r.resize(511, ' ');
    return r + "\n";
  }
};

TEST_F(NativeItems, ScalarItemsHaveTheirExactRecords) {
  std::string name = path("items.tvo");
  {
    RecordFile f(NATIVE_RECORD_LENGTH);
    ASSERT_TRUE(f.open(name, RecordFile::Mode::Replace));
    int32_t record = 1;
    FIO_FWRITE_REAL(f, "plus", 2.5f, record, status);
    FIO_FWRITE_REAL(f, "minus", -2.5f, record, status);
    FIO_FWRITE_REAL(f, "one", -1.0f, record, status);
    FIO_FWRITE_REAL(f, "zero", -0.0f, record, status);
    FIO_FWRITE_INTEGER(f, "image_type", -1, record, status);
    FIO_FWRITE_STRING(f, "title", "", record, status);
    FIO_FWRITE_STRING(f, "t", std::string(600, 'x'), record, status);
    // Seven one-record items starting at 1 leave the counter at 8, the next free record.
    EXPECT_EQ(record, 8);
    ASSERT_TRUE(f.close());
  }
  std::vector<std::string> r = records(path("items.tvo"));
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0], item("\\plus:00000000r40200000"));
  // A negative real is the two's complement of its magnitude's bits: 2.5 is 40200000, and
  // 100000000 - 40200000 = bfe00000 in hex. Minus zero therefore comes out as plain zeros.
  EXPECT_EQ(r[1], item("\\minus:00000000rbfe00000"));
  EXPECT_EQ(r[2], item("\\one:00000000rc0800000"));
  EXPECT_EQ(r[3], item("\\zero:00000000r00000000"));
  // Integers differ from reals: bit 31 marks the sign and the other bits hold the magnitude, so -1
  // is 80000001.
  EXPECT_EQ(r[4], item("\\image_type:00000000i80000001"));
  EXPECT_EQ(r[5], item("\\title:00000000s00000000"));
  // A text that does not fit is cut to the room before the line feed.
  EXPECT_EQ(r[6], item("\\t:00000000s000001eb" + std::string(491, 'x')));
}

TEST_F(NativeItems, ArrayItemsCountTheirDataRecords) {
  struct Case {
    int32_t nx;
    int32_t ny;
    bool mask;
    int32_t count;  // data records
  };
  // The sizes sit on both sides of the limits: a data record holds 128 reals of 4 bytes, or 128
  // words of 31 flags = 3968 flags.
  const Case cases[] = {
      {128, 1, false, 1}, {129, 1, false, 2}, {64, 2, false, 1},  {31, 1, true, 1},
      {32, 1, true, 1},   {3968, 1, true, 1}, {3969, 1, true, 2}, {20, 2, true, 1},
  };
  for (const Case& c : cases) {
    std::vector<float> values(static_cast<std::size_t>(c.nx) * c.ny, 1.0f);
    std::vector<uint8_t> mask(values.size(), 1);
    std::string name = path("a.tvo");
    RecordFile f(NATIVE_RECORD_LENGTH);
    ASSERT_TRUE(f.open(name, RecordFile::Mode::Replace));
    int32_t record = 1;
    DIM_RECORD dim{c.nx, c.ny};
    REGION_RECORD region{1, 1, c.nx, c.ny};
    if (c.mask)
      FIO_FWRITE_L1ARRAY(f, "m", dim, region, mask.data(), record, status);
    else
      FIO_FWRITE_RARRAY(f, "v", dim, region, values.data(), record, status);
    ASSERT_TRUE(f.close());
    EXPECT_EQ(record, 2 + c.count) << c.nx << " x " << c.ny;
    std::vector<std::string> r = records(name);
    ASSERT_EQ(r.size(), static_cast<std::size_t>(1 + c.count));
    std::string hex(8, '0');
    // One digit is enough only while a case has at most 9 data records.
    hex[7] = static_cast<char>('0' + c.count);
    // The head gives the data record count, the type, the bits per element in hex (20 is 32 for
    // reals, 1 for flags) and the number of dimensions.
    std::string head = std::string(c.mask ? "\\m:" : "\\v:") + hex + (c.mask ? "al00000001" : "ar00000020") +
                       "00000002";
    EXPECT_EQ(r[0].substr(0, head.size()), head) << c.nx << " x " << c.ny;
    EXPECT_EQ(r[0][511], '\n');
    if (!c.mask) continue;
    // Flags run on across row ends, 31 to a word, bit 31 never set.
    const uint32_t* w = reinterpret_cast<const uint32_t*>(r.back().data());
    int64_t n = static_cast<int64_t>(c.nx) * c.ny;
    // Index of the last word in use within the last data record. For 20 x 2, n = 40 gives word 1;
    // for 3969 the flag falls in word 0 of the second record.
    int64_t last = (n - 1) % 3968 / 31;
    for (int64_t i = 0; i < last; ++i) EXPECT_EQ(w[i], 0x7FFFFFFFu);
    // Flags in that last word, 1 to 31: 40 flags leave 9, so the word must be 1ff hex; the words
    // after it must be zero.
    int64_t in_last = n - ((n - 1) / 31) * 31;
    EXPECT_EQ(w[last], (1u << in_last) - 1u) << c.nx << " x " << c.ny;
    for (int64_t i = last + 1; i < 128; ++i) EXPECT_EQ(w[i], 0u);
  }
}

TEST_F(NativeItems, RealArrayRowsRunOnAcrossRecordsFromTheRegion) {
  // A 5 x 4 array whose region 2..4 x 2..3 is written: 6 values.
  std::vector<float> a(20);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i);
  std::string name = path("r.tvo");
  RecordFile f(NATIVE_RECORD_LENGTH);
  ASSERT_TRUE(f.open(name, RecordFile::Mode::Replace));
  int32_t record = 1;
  FIO_FWRITE_RARRAY(f, "v", DIM_RECORD{5, 4}, REGION_RECORD{2, 2, 4, 3}, a.data(), record, status);
  ASSERT_TRUE(f.close());
  std::vector<std::string> r = records(name);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].substr(0, 45), "\\v:00000001ar00000020000000020000000300000002");
  float v[128];
  std::memcpy(v, r[1].data(), 512);
  // Each element holds its own index, so region column 2 of row 2 is 1 * 5 + 1 = 6, and row 3
  // starts at 11.
  const float want[] = {6, 7, 8, 11, 12, 13};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], want[i]);
  for (int i = 6; i < 128; ++i) EXPECT_EQ(v[i], 0.0f);

  // A region outside the array is refused, nothing written.
  RecordFile g(NATIVE_RECORD_LENGTH);
  ASSERT_TRUE(g.open(path("bad.tvo"), RecordFile::Mode::Replace));
  // Set back to 1 because the write above moved it on; the check below can then show that a
  // refusal leaves it alone.
  record = 1;
  FIO_FWRITE_RARRAY(g, "v", DIM_RECORD{5, 4}, REGION_RECORD{2, 2, 6, 3}, a.data(), record, status);
  EXPECT_EQ(status, FIO_BASE + 5);
  EXPECT_EQ(record, 1);
  g.close();
}

TEST_F(NativeItems, SearchFindsNamesExactlyAndAlwaysEnds) {
  std::string name = path("s.tvo");
  {
    RecordFile f(NATIVE_RECORD_LENGTH);
    ASSERT_TRUE(f.open(name, RecordFile::Mode::Replace));
    int32_t record = 1;
    FIO_FWRITE_STRING(f, "x_axis_label", "Columns", record, status);
    // Data records whose first byte is "\" are jumped over by the count.
    std::vector<float> v(256);
    // Makes each data record begin like an item record. Blob is record 2 with data in 3 and 4, so
    // x_axis is record 5, its data 6, and blob 7.
    std::memset(v.data(), '\\', v.size() * sizeof(float));
    FIO_FWRITE_RARRAY(f, "Blob", DIM_RECORD{256, 1}, REGION_RECORD{1, 1, 256, 1}, v.data(), record, status);
    FIO_FWRITE_RARRAY(f, "x_axis", DIM_RECORD{256, 1}, REGION_RECORD{1, 1, 3, 1}, v.data(), record, status);
    FIO_FWRITE_INTEGER(f, "blob", 7, record, status);
    ASSERT_TRUE(f.close());
  }
  RecordFile f(NATIVE_RECORD_LENGTH);
  ASSERT_TRUE(f.open(name, RecordFile::Mode::Existing));
  struct Case {
    const char* name;
    bool found;
    char type;
    int32_t record;
  };
  const Case cases[] = {
      {"x_axis", true, 'a', 5}, {"x_axis_label", true, 's', 1}, {"blob", true, 'i', 7},
      {"Blob", true, 'a', 2},   {"BLOB", false, '!', 0},         {"x_axis_lab", false, '!', 0},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a search that never sets it fails the
    // test.
    bool found = !c.found;
    char type = '?';
    int32_t record = 0;
    int32_t position = 0;
    FIO_FREAD_SEARCHITEM(f, c.name, 1, found, type, record, position, status);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    if (c.found) {
      EXPECT_EQ(record, c.record) << c.name;
      // The 11 covers the backslash, the colon, eight count digits and the type letter: 17 for
      // x_axis.
      EXPECT_EQ(position, static_cast<int32_t>(std::strlen(c.name)) + 11) << c.name;
    }
  }
  f.close();

  // Damaged item records: no ":", a negative count, a count past the end.
  std::vector<unsigned char> bytes;
  auto add = [&](const std::string& head) {
    std::string r = item(head);
    bytes.insert(bytes.end(), r.begin(), r.end());
  };
  add("\\nocolon");
  // In sign and magnitude form this count is -1; following it would not move the search forward.
  add("\\neg:80000001s00000000");
  add("\\wanted:00000000i00000005");
  // Added to a record number, this count exceeds a signed 32-bit integer.
  add("\\far:7fffffffs00000000");
  // The colon is character 511, directly before the line feed, so there is no room for a count or
  // a type.
  add("\\" + std::string(509, 'z') + ":");
  write_file(path("d.tvo"), bytes);
  ASSERT_TRUE(f.open(path("d.tvo"), RecordFile::Mode::Existing));
  bool found = false;
  char type = '?';
  int32_t record = 0;
  int32_t position = 0;
  FIO_FREAD_SEARCHITEM(f, "wanted", 1, found, type, record, position, status);
  EXPECT_TRUE(found);
  EXPECT_EQ(record, 3);
  // With no match, the search has to get past all five records and still end with a good status.
  FIO_FREAD_SEARCHITEM(f, "absent", 1, found, type, record, position, status);
  EXPECT_FALSE(found);
  EXPECT_EQ(type, '!');
  EXPECT_EQ(status, STATUS_GOOD);
  f.close();
}

}  // namespace
}  // namespace talvo::test::native_items_test
